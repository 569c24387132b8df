#include "playback/graph/InternalPluginBase.h"

#include "app/Version.h"
#include "playback/graph/PluginGraph.h"
#include "playback/graph/PluginParameter.h"
#include "playback/graph/SafeStateXml.h"

namespace pvl
{
    namespace
    {
        // The maker of the program's own plug-ins, as the version record of this release names it.
        juce::String getMakerName()
        {
            return cmn::Version ("4.8.7").companyName;
        }
    }

    InternalPluginBase::InternalPluginBase (int kind)
        : nodeKind (kind)
    {
    }

    InternalPluginBase::InternalPluginBase (int kind, const juce::AudioProcessor::BusesProperties& buses)
        : juce::AudioPluginInstance (buses), nodeKind (kind)
    {
    }

    InternalPluginBase::~InternalPluginBase() = default;

    bool InternalPluginBase::isInputNode() const
    {
        return nodeKind == audioInputNode || nodeKind == midiInputNode;
    }

    bool InternalPluginBase::isOutputNode() const
    {
        return nodeKind == audioOutputNode || nodeKind == midiOutputNode;
    }

    void InternalPluginBase::attachedToGraph()
    {
        const auto io = (nodeKind == audioInputNode || nodeKind == audioOutputNode) ? 2 : 0;
        setPlayConfigDetails (io, io, getSampleRate(), getBlockSize());
        updateHostDisplay();
    }

    void InternalPluginBase::setBypassed (bool shouldBeBypassed)
    {
        if (bypassed.exchange (shouldBeBypassed) != shouldBeBypassed)
            bypassChanged (shouldBeBypassed);
    }

    void InternalPluginBase::setParentGraph (PluginGraph* graph)
    {
        parentGraph = graph;

        if (graph != nullptr)
            attachedToGraph();
        else
            detachedFromGraph();
    }

    //==============================================================================
    const juce::String InternalPluginBase::getName() const
    {
        switch (nodeKind)
        {
            case audioInputNode:    return "Audio Input";
            case audioOutputNode:   return "Audio Output";
            case midiInputNode:     return "Midi Input";
            case midiOutputNode:    return "Midi Output";
            default:                return {};
        }
    }

    void InternalPluginBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        auto* graph = parentGraph;

        // Graphs attach their I/O nodes before rendering them; a lone I/O node does nothing but
        // silence an input's channels.
        if (graph == nullptr)
        {
            if (nodeKind == audioInputNode)
                buffer.clear();

            return;
        }

        const auto n = buffer.getNumSamples();

        switch (nodeKind)
        {
            case audioInputNode:
            {
                // Every channel is replaced: what the graph's input does not cover is silent.
                auto* input = graph->getCurrentInput();
                const auto channels = input != nullptr ? juce::jmin (buffer.getNumChannels(), input->getNumChannels()) : 0;
                const auto length = input != nullptr ? juce::jlimit (0, n, input->getNumSamples()) : 0;

                for (int c = 0; c < buffer.getNumChannels(); ++c)
                {
                    auto* dest = buffer.getWritePointer (c);

                    if (c < channels)
                    {
                        juce::FloatVectorOperations::copy (dest, input->getReadPointer (c), length);
                        juce::FloatVectorOperations::clear (dest + length, n - length);
                    }
                    else
                    {
                        juce::FloatVectorOperations::clear (dest, n);
                    }
                }

                break;
            }

            case audioOutputNode:
                graph->addToOutput (buffer, n);
                break;

            case midiInputNode:
                if (auto* input = graph->getCurrentMidiInput())
                    midi.addEvents (*input, 0, n, 0);
                break;

            case midiOutputNode:
                if (auto* output = graph->getMidiOutput())
                    output->addEvents (midi, 0, n, 0);
                break;

            default:
                break;
        }
    }

    //==============================================================================
    void InternalPluginBase::writeParameters (juce::XmlElement& state) const
    {
        for (auto* p : getParameters())
            if (auto* parameter = dynamic_cast<PluginParameter*> (p))
                parameter->saveState (state);

        state.setAttribute (bypassAttribute, isBypassed() ? 1 : 0);
    }

    void InternalPluginBase::readParameters (const juce::XmlElement& state)
    {
        for (auto* p : getParameters())
            if (auto* parameter = dynamic_cast<PluginParameter*> (p))
                parameter->loadState (state);

        bypassed.store (state.getBoolAttribute (bypassAttribute, isBypassed()));
    }

    void InternalPluginBase::getStateInformation (juce::MemoryBlock& dest)
    {
        juce::XmlElement state (stateTag);
        writeParameters (state);
        saveExtraState (state);

        dest.reset();
        copyXmlToBinary (state, dest);
    }

    void InternalPluginBase::setStateInformation (const void* data, int sizeInBytes)
    {
        const auto state = SafeStateXml::fromBinary (data, sizeInBytes);

        if (state == nullptr || state->getTagName() != stateTag)
            return;

        readParameters (*state);
        loadExtraState (*state);
    }

    void InternalPluginBase::fillInPluginDescription (juce::PluginDescription& d) const
    {
        const auto io = isInputNode() || isOutputNode();

        d.name = getName();
        d.pluginFormatName = io ? "IO" : "Internal";
        d.category = io ? "Utils Plugins" : "Internal Plugins";
        d.manufacturerName = getMakerName();
        d.version = "1.0";
        d.fileOrIdentifier = io ? ioFileIdentifier : internalFileIdentifier;
        d.uniqueId = getIdentifier().hashCode();
        d.isInstrument = false;
        d.numInputChannels = getTotalNumInputChannels();
        d.numOutputChannels = getTotalNumOutputChannels();

        if (parentGraph != nullptr)
        {
            if (nodeKind == audioOutputNode)
                d.numInputChannels = parentGraph->getTotalNumInputChannels();
            else if (nodeKind == audioInputNode)
                d.numOutputChannels = parentGraph->getTotalNumOutputChannels();
        }
    }
}
