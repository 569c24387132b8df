// The saved form of a graph's topology ("nodes" with "node" and "connection" children) and
// the graph's own state block.

#include "playback/graph/PluginGraph.h"

#include "playback/graph/PlaceholderPlugin.h"
#include "playback/graph/SafeStateXml.h"

namespace pvl
{
    namespace
    {
        constexpr const char* topologyTag = "nodes";
        constexpr const char* nodeTag = "node";
        constexpr const char* connectionTag = "connection";
        constexpr const char* stateTextTag = "state";

        // Nesting of graph states being loaded on this thread (a node's state may hold a graph).
        thread_local int loadDepth = 0;

        struct LoadDepthScope
        {
            LoadDepthScope() noexcept   { ++loadDepth; }
            ~LoadDepthScope()           { --loadDepth; }
        };

        bool isProgramFormat (const juce::PluginDescription& d)
        {
            return d.pluginFormatName == "IO" || d.pluginFormatName == "Internal";
        }
    }

    juce::String PluginGraph::getStateTag() const
    {
        return getName().replace (" ", "_");
    }

    void PluginGraph::saveTopology (juce::XmlElement& parent)
    {
        auto* topology = new juce::XmlElement (topologyTag);

        for (auto* node : nodes)
            if (auto* e = createNodeXml (node))
                topology->addChildElement (e);

        for (auto* c : connections)
            topology->addChildElement (createConnectionXml (*c));

        parent.addChildElement (topology);
        clearChangedFlag();
    }

    juce::XmlElement* PluginGraph::createNodeXml (const PluginGraphNode* node) const
    {
        if (node == nullptr || node->getProcessor() == nullptr)
            return nullptr;

        if (auto* placeholder = dynamic_cast<PlaceholderPlugin*> (node->getProcessor()))
            return new juce::XmlElement (placeholder->getSavedNode());

        auto* e = new juce::XmlElement (nodeTag);
        e->setAttribute ("uid", (int) node->getNodeId());
        e->setAttribute ("name", node->getName());
        e->setAttribute ("x_pos", node->properties.getWithDefault ("x_pos", {}).toString());
        e->setAttribute ("y_pos", node->properties.getWithDefault ("y_pos", {}).toString());

        juce::PluginDescription d;

        if (auto* instance = dynamic_cast<juce::AudioPluginInstance*> (node->getProcessor()))
            instance->fillInPluginDescription (d);

        e->addChildElement (d.createXml().release());

        juce::MemoryBlock state;
        node->getProcessor()->getStateInformation (state);
        e->createNewChildElement (stateTextTag)->addTextElement (state.toBase64Encoding());
        return e;
    }

    juce::XmlElement* PluginGraph::createConnectionXml (const PluginGraphConnection& c)
    {
        auto* e = new juce::XmlElement (connectionTag);
        e->setAttribute ("src_id", (int) c.sourceNodeId);
        e->setAttribute ("src_channel", c.sourceChannelIndex);
        e->setAttribute ("dst_id", (int) c.destNodeId);
        e->setAttribute ("dst_channel", c.destChannelIndex);
        return e;
    }

    bool PluginGraph::loadTopology (const juce::XmlElement& parent)
    {
        auto* topology = parent.getChildByName (topologyTag);

        if (topology == nullptr)
            return false;

        // A state that nests graph states deeper than this is not followed any further.
        if (loadDepth >= maxStateNesting)
            return false;

        const LoadDepthScope depth;

        clear();

        int created = 0;

        for (auto* e : topology->getChildWithTagNameIterator (nodeTag))
        {
            if (++created > maxSavedNodes)
                break;

            createNodeFromXml (*e);
        }

        restoreConnections (*topology);
        removeIllegalConnections();
        createIONodes();
        changed();
        return true;
    }

    PluginGraphNode* PluginGraph::createNodeFromXml (const juce::XmlElement& e)
    {
        juce::MouseCursor::showWaitCursor();

        juce::PluginDescription d;

        for (auto* child : e.getChildIterator())
            if (d.loadFromXml (*child))
                break;

        const auto id = (juce::uint32) e.getIntAttribute ("uid", 0);
        PluginGraphNode* node = nullptr;

        if (! isProgramFormat (d) && d.name.isNotEmpty())
        {
            // Hosted plug-ins are created only when the user scanned them; otherwise a
            // placeholder keeps the node, its connections and its saved element.
            if (! isHostedPluginAllowed (d))
                node = addNode (new PlaceholderPlugin (d, e), id, true);
        }

        const auto isPlaceholder = node != nullptr;

        if (node == nullptr)
            node = createNode (&d, 0.0, 0.0, id);

        if (node != nullptr && ! isPlaceholder)
        {
            if (auto* stateElement = e.getChildByName (stateTextTag))
            {
                juce::MemoryBlock state;

                if (SafeStateXml::decodeBlock (stateElement->getAllSubText(), state) || stateElement->getAllSubText().isEmpty())
                    node->getProcessor()->setStateInformation (state.getData(), (int) state.getSize());
                else
                    DBG ("Skipped the unreadable state of node " << (int) node->getNodeId());
            }

            node->properties.set ("x_pos", e.getDoubleAttribute ("x_pos"));
            node->properties.set ("y_pos", e.getDoubleAttribute ("y_pos"));

            const auto name = e.getStringAttribute ("name");

            if (name.isNotEmpty())
                node->setName (name);
        }

        juce::MouseCursor::hideWaitCursor();
        return node;
    }

    void PluginGraph::restoreConnections (const juce::XmlElement& topology)
    {
        int count = 0;

        for (auto* e : topology.getChildWithTagNameIterator (connectionTag))
        {
            if (++count > maxSavedConnections)
                break;

            addConnection ((juce::uint32) e->getIntAttribute ("src_id"), e->getIntAttribute ("src_channel"),
                           (juce::uint32) e->getIntAttribute ("dst_id"), e->getIntAttribute ("dst_channel"));
        }
    }

    void PluginGraph::getStateInformation (juce::MemoryBlock& dest)
    {
        juce::XmlElement state (getStateTag());
        saveExtraState (state);

        dest.reset();
        copyXmlToBinary (state, dest);
    }

    void PluginGraph::setStateInformation (const void* data, int sizeInBytes)
    {
        const auto state = SafeStateXml::fromBinary (data, sizeInBytes);

        if (state != nullptr && state->getTagName() == getStateTag())
            loadExtraState (*state);
    }
}
