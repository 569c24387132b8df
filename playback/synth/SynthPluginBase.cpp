#include "playback/synth/SynthPluginBase.h"

#include "playback/graph/SafeStateXml.h"

namespace pvl
{
    SynthPluginBase::SynthPluginBase()
        : InternalPluginBase (synthNode, juce::AudioProcessor::BusesProperties()
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    SynthPluginBase::~SynthPluginBase() = default;

    void SynthPluginBase::resetState()
    {
        uiWidth = 400;
        uiHeight = 200;
        stereo = true;
        midiChannel = -1;
        bank = -1;
        program = -1;
    }

    int SynthPluginBase::getMidiChannel()
    {
        return midiChannel;
    }

    void SynthPluginBase::setMidiChannel (int channel)
    {
        if (std::exchange (midiChannel, channel) != channel)
            sendChangeMessage();
    }

    void SynthPluginBase::renderSynth (int, juce::AudioBuffer<float>&, juce::MidiBuffer&)
    {
    }

    void SynthPluginBase::setBank (int newBank)
    {
        if (std::exchange (bank, newBank) != newBank)
            sendChangeMessage();
    }

    void SynthPluginBase::setCurrentProgram (int newProgram)
    {
        if (std::exchange (program, newProgram) != newProgram)
            sendChangeMessage();
    }

    juce::String SynthPluginBase::getStateTag() const
    {
        return getName().replaceCharacter (' ', '_') + "_settings";
    }

    //==============================================================================
    void SynthPluginBase::prepareToPlay (double, int)
    {
        keyboardState.reset();
    }

    void SynthPluginBase::releaseResources()
    {
        keyboardState.reset();
    }

    void SynthPluginBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        const int n = buffer.getNumSamples();
        buffer.clear();
        keyboardState.processNextMidiBuffer (midi, 0, n, true);
        renderSynth (n, buffer, midi);
    }

    void SynthPluginBase::getStateInformation (juce::MemoryBlock& dest)
    {
        juce::XmlElement state (getStateTag());
        saveExtraState (state);
        copyXmlToBinary (state, dest);
    }

    void SynthPluginBase::setStateInformation (const void* data, int sizeInBytes)
    {
        if (auto state = SafeStateXml::fromBinary (data, sizeInBytes))
            if (state->getTagName().equalsIgnoreCase (getStateTag()))
                loadExtraState (*state);
    }

    void SynthPluginBase::fillInPluginDescription (juce::PluginDescription& d) const
    {
        InternalPluginBase::fillInPluginDescription (d);
        d.category = "Instrument";
        d.version = "1.0";
        d.isInstrument = true;
        d.numInputChannels = getTotalNumInputChannels();
        d.numOutputChannels = getParentGraph() != nullptr ? 2 : getTotalNumOutputChannels();
    }

    void SynthPluginBase::attachedToGraph()
    {
        setPlayConfigDetails (0, 2, getSampleRate(), getBlockSize());
        updateHostDisplay();
    }

    void SynthPluginBase::saveExtraState (juce::XmlElement& state)
    {
        state.setAttribute ("bank", getBank());
        state.setAttribute ("program", getCurrentProgram());
        state.setAttribute ("ui_width", uiWidth);
        state.setAttribute ("ui_height", uiHeight);
    }

    void SynthPluginBase::loadExtraState (const juce::XmlElement& state)
    {
        uiWidth = state.getIntAttribute ("ui_width", uiWidth);
        uiHeight = state.getIntAttribute ("ui_height", uiHeight);
        setBank (state.getIntAttribute ("bank", 0));
        setCurrentProgram (state.getIntAttribute ("program", 0));
    }
}
