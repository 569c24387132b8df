#include "playback/midi/InstrumentSynth.h"

#include "app/Version.h"
#include "playback/graph/GraphBuildCounter.h"
#include "playback/graph/InternalPluginBase.h"
#include "playback/graph/InternalPluginFormat.h"
#include "playback/midi/ChannelGraph.h"
#include "playback/midi/InstrumentManager.h"

namespace pvl
{
    namespace
    {
        constexpr int internalMidiSynthRow = 1;
        constexpr float maxGain = 20.0f;

        bool stillExists (InstrumentManager* manager, const juce::PluginDescription& d)
        {
            return manager == nullptr || manager->pluginStillExists (d);
        }
    }

    InstrumentSynth::InstrumentSynth (InstrumentManager* owner)
        : manager (owner), state (std::make_shared<InstrumentSynthState>())
    {
    }

    //==============================================================================
    void InstrumentSynth::addPlugin (const juce::PluginDescription& description)
    {
        chain.add (description);
        available = available && stillExists (manager, description);

        if (name.isEmpty())
            name = chain.getReference (0).name;

        updateChainHash();
    }

    void InstrumentSynth::updateChainHash()
    {
        juce::String text;

        for (const auto& d : chain)
            text << d.createIdentifierString();

        chainHash = text.hashCode();
    }

    void InstrumentSynth::makeCustom()
    {
        nameHash = name.hashCode();
        updateChainHash();
    }

    void InstrumentSynth::makePluginSynth()
    {
        nameHash = 0;
        updateChainHash();
    }

    juce::uint64 InstrumentSynth::getIdentity() const noexcept
    {
        return ((juce::uint64) (juce::uint32) nameHash << 32) | (juce::uint64) (juce::uint32) chainHash;
    }

    juce::String InstrumentSynth::getIdentityText() const
    {
        return juce::String::toHexString ((juce::int64) getIdentity());
    }

    juce::String InstrumentSynth::getManufacturer() const
    {
        return chain.isEmpty() ? juce::String() : chain.getReference (0).manufacturerName;
    }

    bool InstrumentSynth::isOtherMaker() const
    {
        return getManufacturer() != cmn::Version().companyName;
    }

    bool InstrumentSynth::operator== (const InstrumentSynth& other) const
    {
        if (this == &other)
            return true;

        if (name != other.name || chain.isEmpty() != other.chain.isEmpty())
            return false;

        if (! chain.isEmpty() && ! chain.getReference (0).isDuplicateOf (other.chain.getReference (0)))
            return false;

        return *state == *other.state;
    }

    std::shared_ptr<InstrumentSynth> InstrumentSynth::clone() const
    {
        auto copy = std::make_shared<InstrumentSynth> (manager);
        juce::XmlElement e ("clone");
        writeXml (e);
        copy->readXml (e);
        copy->makePluginSynth();
        return copy;
    }

    bool InstrumentSynth::checkPlugins (juce::String& report)
    {
        available = true;

        if (isDefault())
            return true;

        for (const auto& d : chain)
        {
            const auto found = manager == nullptr
                                 || (manager->pluginStillExists (d) && manager->isKnownInstrumentPlugin (d));

            if (! found)
            {
                available = false;
                report << "    - unable to locate the \"" << d.name << "\" plug-in (" << d.fileOrIdentifier << ")." << "\r\n";
            }
        }

        return available;
    }

    //==============================================================================
    PluginGraphNode::Ptr InstrumentSynth::createNode (const std::shared_ptr<ChannelGraph>& graph,
                                                      const juce::PluginDescription* description, int program)
    {
        if (graph == nullptr)
            return {};

        PluginGraphNode::Ptr node = graph->addFilter (description, 0.25, 0.1);

        if (node == nullptr || node->getProcessor() == nullptr)
            return node;

        auto* processor = node->getProcessor();

        if (isInternalMidiSynth (processor))
        {
            processor->setCurrentProgram (program);
            return node;
        }

        graph->setSynthGain (juce::jlimit (0.0f, maxGain, state->getGain()));
        graph->setSynthTranspose (state->getTranspose());
        state->applyTo (node.get());
        return node;
    }

    PluginGraphNode::Ptr InstrumentSynth::createNodeHeld (const std::shared_ptr<ChannelGraph>& graph, int program)
    {
        const GraphBuildScope building;
        return createNode (graph, getFirstPlugin(), program);
    }

    bool InstrumentSynth::isInternalMidiSynth (const juce::AudioProcessor* processor)
    {
        auto* internal = dynamic_cast<const InternalPluginBase*> (processor);
        return internal != nullptr
            && internal->getIdentifier() == InternalPluginFormat::catalogue[internalMidiSynthRow].identifier;
    }

    int InstrumentSynth::parseDecimal (const juce::String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = *p == '-';
            ++p;
        }

        juce::int64 value = 0;

        for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
            value = juce::jmin ((juce::int64) std::numeric_limits<int>::max(), value * 10 + (c - '0'));

        return (int) (negative ? -value : value);
    }

    //==============================================================================
    bool InstrumentSynth::readXml (const juce::XmlElement& element)
    {
        chain.clearQuick();

        if (! element.hasAttribute ("ver") || parseDecimal (element.getStringAttribute ("ver")) < formatVersion)
            return false;

        name = element.getStringAttribute ("name");

        if (name.isEmpty())
            return false;

        for (auto* plugins : element.getChildWithTagNameIterator (pluginsTag))
        {
            for (auto* child : plugins->getChildIterator())
            {
                juce::PluginDescription d;

                if (d.loadFromXml (*child) && d.name.isNotEmpty())
                    addPlugin (d);
            }
        }

        state->readXml (element);
        return ! chain.isEmpty();
    }

    void InstrumentSynth::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("uid", getIdentityText());
        element.setAttribute ("name", name);
        element.setAttribute ("ver", formatVersion);

        auto* plugins = element.createNewChildElement (pluginsTag);

        for (const auto& d : chain)
            plugins->addChildElement (d.createXml().release());

        state->writeXml (element);
    }
}
