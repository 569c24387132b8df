#include "GraphTestProcessors.h"

#include "playback/graph/FilePluginParameter.h"
#include "playback/graph/GraphIOPluginFormat.h"
#include "playback/graph/InternalPluginFormat.h"
#include "playback/graph/PlaceholderPlugin.h"
#include "playback/graph/SafeStateXml.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        // Catalogue rows the test borrows for its own classes while it runs.
        constexpr const char* echoId = "0CBB1632-AA70-4741-877A-DA55160C8B32";
        constexpr const char* channelGraphId = "FE2A740E-8080-4F27-A49D-FD208B8D1845";

        struct RegisteredTestClasses
        {
            RegisteredTestClasses()
            {
                InternalPluginFormat::registerProcessorClass (echoId, [] (double, bool)
                    { return std::unique_ptr<juce::AudioPluginInstance> (new TestInternalPlugin (echoId)); });
                InternalPluginFormat::registerProcessorClass (channelGraphId, [] (double, bool)
                    { return std::unique_ptr<juce::AudioPluginInstance> (new TestGraph (channelGraphId)); });
                PluginGraph::setFormatManager (&formats);
                formats.addFormat (new GraphIOPluginFormat());
                formats.addFormat (new InternalPluginFormat());
                PluginGraph::setWarningHandler ([this] (const juce::String& title, const juce::String&) { warnings.add (title); });
            }

            ~RegisteredTestClasses()
            {
                PluginGraph::setWarningHandler (nullptr);
                PluginGraph::setFormatManager (nullptr);
                InternalPluginFormat::unregisterProcessorClass (echoId);
                InternalPluginFormat::unregisterProcessorClass (channelGraphId);
            }

            juce::AudioPluginFormatManager formats;
            juce::StringArray warnings;
        };

        juce::MemoryBlock saveState (juce::AudioProcessor& p)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            return block;
        }

        PluginGraphNode* createFromRow (PluginGraph& graph, const char* id, double x, double y)
        {
            InternalPluginFormat format;

            for (int row = 0; row < InternalPluginFormat::catalogueSize; ++row)
                if (juce::String (InternalPluginFormat::catalogue[row].identifier) == id)
                    return graph.createNode (format.getDescriptionForRow (row), x, y);

            return nullptr;
        }

        // Wraps an XML text the way a processor state block is wrapped.
        juce::MemoryBlock wrapText (const juce::String& text)
        {
            juce::MemoryBlock block;
            juce::MemoryOutputStream out (block, false);
            out.writeInt (0x21324356);
            out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
            out << text;
            out.writeByte (0);
            return block;
        }
    }

    TEST (GraphState, NestedGraphWithPositionsAndEveryParameterKindSavesLoadsAndSavesIdentically)
    {
        RegisteredTestClasses classes;
        TestGraph original;

        auto* effect = createFromRow (original, echoId, 0.3, 0.7);
        ASSERT_NE (effect, nullptr);
        auto& params = effect->getProcessor()->getParameters();
        params[0]->setValue (0.125f);
        params[1]->setValue (0.0f);
        params[2]->setValue (5.0f);
        params[3]->setValue (2.0f);
        params[4]->setValue (1.0f);
        dynamic_cast<InternalPluginBase*> (effect->getProcessor())->setBypassed (true);

        auto* nestedNode = createFromRow (original, channelGraphId, 0.6, 0.2);
        ASSERT_NE (nestedNode, nullptr);
        auto& nested = *dynamic_cast<PluginGraph*> (nestedNode->getProcessor());
        auto* inner = createFromRow (nested, echoId, 0.4, 0.4);
        ASSERT_NE (inner, nullptr);
        nested.connectInputToNode (inner->getNodeId(), nullptr, 10000);
        nested.connectNodeToOutput (inner->getNodeId(), nullptr, 10000);

        original.connectInputToNode (effect->getNodeId(), nullptr, 10000);
        original.addConnection (effect->getNodeId(), 0, nestedNode->getNodeId(), 1);
        original.connectNodeToOutput (nestedNode->getNodeId(), nullptr, 10000);
        nestedNode->setName ("My Synth");

        const auto first = saveState (original);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "AudioGraph");

        TestGraph copy;
        copy.setStateInformation (first.getData(), (int) first.getSize());
        EXPECT_EQ (copy.getNumNodes(), original.getNumNodes());
        EXPECT_EQ (copy.getNumConnections(), original.getNumConnections());

        const auto second = saveState (copy);
        EXPECT_EQ (first, second) << juce::AudioProcessor::getXmlFromBinary (second.getData(), (int) second.getSize())->toString();
        EXPECT_TRUE (classes.warnings.isEmpty()) << classes.warnings.joinIntoString (", ");

        auto* loadedEffect = copy.getNodeForId (effect->getNodeId());
        ASSERT_NE (loadedEffect, nullptr);
        EXPECT_FLOAT_EQ (loadedEffect->getProcessor()->getParameters()[2]->getValue(), 5.0f);
        EXPECT_TRUE (loadedEffect->isBypassed());
        double x = 0, y = 0;
        copy.getNodePosition (effect->getNodeId(), x, y);
        EXPECT_DOUBLE_EQ (x, 0.3);
        EXPECT_EQ (copy.getNodeForId (nestedNode->getNodeId())->getName(), "My Synth");
    }

    TEST (GraphState, TopologyEdgeCases)
    {
        RegisteredTestClasses classes;
        TestGraph graph;
        const auto in = graph.getAudioInputNode()->getNodeId();
        const auto out = graph.getAudioOutputNode()->getNodeId();

        auto load = [&graph] (const juce::String& nodesXml)
        {
            const auto parent = juce::parseXML ("<g>" + nodesXml + "</g>");
            return graph.loadTopology (*parent);
        };

        auto ioNode = [&] (juce::uint32 uid, const juce::PluginDescription& d, const juce::String& extra = {})
        {
            auto e = std::make_unique<juce::XmlElement> ("node");
            e->setAttribute ("uid", (int) uid);
            e->setAttribute ("name", d.name);
            e->addChildElement (d.createXml().release());
            return e->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()) + extra;
        };

        juce::PluginDescription inDesc, outDesc;
        graph.getAudioInputNode()->getProcessor()->getPlayHead();
        dynamic_cast<juce::AudioPluginInstance*> (graph.getAudioInputNode()->getProcessor())->fillInPluginDescription (inDesc);
        dynamic_cast<juce::AudioPluginInstance*> (graph.getAudioOutputNode()->getProcessor())->fillInPluginDescription (outDesc);

        // A connection to a missing node is dropped, the rest loads.
        EXPECT_TRUE (load ("<nodes>" + ioNode (in, inDesc) + ioNode (out, outDesc)
                           + "<connection src_id='" + juce::String (in) + "' src_channel='0' dst_id='" + juce::String (out) + "' dst_channel='0'/>"
                           + "<connection src_id='" + juce::String (in) + "' src_channel='0' dst_id='999999' dst_channel='0'/></nodes>"));
        EXPECT_EQ (graph.getNumConnections(), 1);

        // Without I/O nodes, new ones appear at their default places.
        EXPECT_TRUE (load ("<nodes/>"));
        ASSERT_NE (graph.getMidiInputNode(), nullptr);
        double x = 0, y = 0;
        graph.getNodePosition (graph.getMidiInputNode()->getNodeId(), x, y);
        EXPECT_EQ (juce::Point<double> (x, y), juce::Point<double> (0.25, 0.1));
        graph.getNodePosition (graph.getAudioOutputNode()->getNodeId(), x, y);
        EXPECT_EQ (juce::Point<double> (x, y), juce::Point<double> (0.5, 0.9));

        // A node without a description warns with an empty name and is skipped.
        classes.warnings.clear();
        EXPECT_TRUE (load ("<nodes><node uid='5'/></nodes>"));
        EXPECT_EQ (classes.warnings, juce::StringArray ("Couldn't create filter ''"));
        EXPECT_EQ (graph.getNodeForId (5), nullptr);

        // Two nodes with one uid: the second replaces the first; x_pos is not clamped on load.
        EXPECT_TRUE (load ("<nodes>" + ioNode (77, inDesc).replace ("<node ", "<node x_pos='1.7' ") + ioNode (77, outDesc) + "</nodes>"));
        ASSERT_NE (graph.getNodeForId (77), nullptr);
        EXPECT_EQ (graph.getNodeForId (77)->getName(), "Audio Output");

        EXPECT_TRUE (load ("<nodes>" + ioNode (78, inDesc).replace ("<node ", "<node x_pos='1.7' ") + "</nodes>"));
        graph.getNodePosition (78, x, y);
        EXPECT_DOUBLE_EQ (x, 1.7);

        // No topology element: false, nothing changes.
        const auto nodesBefore = graph.getNumNodes();
        EXPECT_FALSE (load ("<other/>"));
        EXPECT_EQ (graph.getNumNodes(), nodesBefore);
    }

    TEST (GraphState, RootTagMustMatchTheGraphNameExactly)
    {
        RegisteredTestClasses classes;
        TestGraph graph;
        const auto nodesBefore = graph.getNumNodes();

        for (const auto* tag : { "audioGraph", "Audio_Graph", "AudioGraphs" })
        {
            const auto block = wrapText (juce::String ("<") + tag + "><nodes/></" + tag + ">");
            graph.setStateInformation (block.getData(), (int) block.getSize());
            EXPECT_EQ (graph.getNumNodes(), nodesBefore) << tag;
        }

        EXPECT_EQ (graph.getStateTag(), "AudioGraph");
    }

    TEST (GraphState, SavingClearsTheChangedFlagWithOneMessage)
    {
        TestGraph graph;
        struct Counter : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
            int count = 0;
        } counter;

        graph.dispatchPendingMessages();
        ASSERT_TRUE (graph.hasChanged());
        graph.addChangeListener (&counter);

        juce::XmlElement parent ("p");
        graph.saveTopology (parent);
        graph.dispatchPendingMessages();
        EXPECT_FALSE (graph.hasChanged());
        EXPECT_EQ (counter.count, 1);

        graph.saveTopology (parent);
        graph.dispatchPendingMessages();
        EXPECT_EQ (counter.count, 1) << "no message when the flag was already clear";
        graph.removeChangeListener (&counter);
    }

    TEST (GraphState, HostedPluginsBecomePlaceholdersThatSaveTheirNodeUnchanged)
    {
        TestGraph graph;
        juce::PluginDescription hosted;
        hosted.name = "Far Away Synth";
        hosted.pluginFormatName = "VST3";
        hosted.fileOrIdentifier = "/nowhere/far.vst3";
        hosted.numInputChannels = 2;
        hosted.numOutputChannels = 2;
        hosted.uniqueId = 1234;

        juce::XmlElement node ("node");
        node.setAttribute ("uid", 4242);
        node.setAttribute ("name", "Far");
        node.setAttribute ("x_pos", "0.5");
        node.setAttribute ("y_pos", "");
        node.addChildElement (hosted.createXml().release());
        node.createNewChildElement ("state")->addTextElement ("3.abcd");

        auto* created = graph.createNodeFromXml (node);
        ASSERT_NE (created, nullptr);
        EXPECT_NE (dynamic_cast<PlaceholderPlugin*> (created->getProcessor()), nullptr);
        EXPECT_NE (graph.addConnection (graph.getAudioInputNode()->getNodeId(), 1, 4242, 1), nullptr);

        std::unique_ptr<juce::XmlElement> saved (graph.createNodeXml (created));
        EXPECT_TRUE (saved->isEquivalentTo (&node, false));
    }

    TEST (GraphState, HostileStatesEndQuickly)
    {
        RegisteredTestClasses classes;
        TestGraph graph;
        const auto started = getThreadCpuMilliseconds();

        juce::PluginDescription d;
        dynamic_cast<juce::AudioPluginInstance*> (graph.getAudioInputNode()->getProcessor())->fillInPluginDescription (d);
        const auto description = d.createXml()->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());

        // Byte counts that JUCE's decoder would allocate for.
        for (const auto* count : { "-1", "2000000000", "99999999999" })
        {
            const auto parent = juce::parseXML ("<g><nodes><node uid='9'>" + description + "<state>" + count + ".AAAA</state></node></nodes></g>");
            EXPECT_TRUE (graph.loadTopology (*parent)) << count;
            EXPECT_NE (graph.getNodeForId (9), nullptr) << "the node loads without its state";
        }

        // Ten thousand nested elements.
        juce::MemoryOutputStream deep;
        deep << "<AudioGraph>";
        for (int i = 0; i < 10000; ++i) deep << "<nodes>";
        for (int i = 0; i < 10000; ++i) deep << "</nodes>";
        deep << "</AudioGraph>";
        const auto deepBlock = wrapText (deep.toString());
        graph.setStateInformation (deepBlock.getData(), (int) deepBlock.getSize());

        // Malformed UTF-8, which JUCE's XML reader would read past.
        juce::MemoryBlock badText;
        badText.append ("\x56\x43\x32\x21\x09\x00\x00\x00<g>&\xff\xf7\xff\xff;", 17);
        graph.setStateInformation (badText.getData(), (int) badText.getSize());
        TestInternalPlugin plugin;
        plugin.setStateInformation (badText.getData(), (int) badText.getSize());

        // Declarations and processing instructions inside the elements, which JUCE's reader loops on.
        for (const auto* text : { "<g>>2a<?<\x0bx\x0b><?>...</g>", "<g><!DOCTYPE x><nodes/></g>", "<g><![CDATA[x]]></g>" })
            EXPECT_EQ (SafeStateXml::parse (text), nullptr) << text;

        EXPECT_NE (SafeStateXml::parse ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<g><!-- note --><nodes/></g>"), nullptr);

        // A truncated block and a length beyond the bytes.
        auto truncated = wrapText ("<AudioGraph><nodes/></AudioGraph>");
        graph.setStateInformation (truncated.getData(), 12);
        reinterpret_cast<juce::uint32*> (truncated.getData())[1] = 0x7fffffff;
        graph.setStateInformation (truncated.getData(), (int) truncated.getSize());

        // A hundred thousand dangling connections.
        juce::MemoryOutputStream dangling;
        dangling << "<g><nodes>";
        for (int i = 0; i < 100000; ++i)
            dangling << "<connection src_id='" << (i + 100000) << "' src_channel='0' dst_id='1' dst_channel='0'/>";
        dangling << "</nodes></g>";
        const auto parent = juce::parseXML (dangling.toString());
        ASSERT_NE (parent, nullptr);
        const auto loadStarted = getThreadCpuMilliseconds();
        EXPECT_TRUE (graph.loadTopology (*parent));
        EXPECT_LT (getThreadCpuMilliseconds() - loadStarted, 1000.0);
        EXPECT_EQ (graph.getNumConnections(), 0);

        EXPECT_LT (getThreadCpuMilliseconds() - started, 1000.0);
    }

    TEST (GraphState, GraphStatesNestOnlySoDeep)
    {
        RegisteredTestClasses classes;
        InternalPluginFormat format;
        const juce::PluginDescription* graphDescription = nullptr;

        for (int row = 0; row < InternalPluginFormat::catalogueSize; ++row)
            if (juce::String (InternalPluginFormat::catalogue[row].identifier) == channelGraphId)
                graphDescription = format.getDescriptionForRow (row);

        ASSERT_NE (graphDescription, nullptr);

        // Each level's state holds the level below as a node.
        const auto descriptionXml = graphDescription->createXml()->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
        juce::MemoryBlock inner = wrapText ("<AudioGraph><nodes/></AudioGraph>");

        for (int level = 0; level < PluginGraph::maxStateNesting + 4; ++level)
            inner = wrapText ("<AudioGraph><nodes><node uid='1'>" + descriptionXml + "<state>" + inner.toBase64Encoding()
                              + "</state></node></nodes></AudioGraph>");

        TestGraph top (channelGraphId);
        top.setStateInformation (inner.getData(), (int) inner.getSize());

        int depth = 0;

        for (PluginGraph* g = &top; g != nullptr; ++depth)
        {
            auto* node = g->getNodeForId (1);
            g = node != nullptr ? dynamic_cast<PluginGraph*> (node->getProcessor()) : nullptr;
        }

        EXPECT_LE (depth, PluginGraph::maxStateNesting + 1);
        EXPECT_GE (depth, 4);
    }
}
