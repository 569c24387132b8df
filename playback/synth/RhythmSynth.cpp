#include "playback/synth/RhythmSynth.h"

#include "app/AiffLoopTags.h"
#include "app/BinaryResources.h"
#include "playback/graph/SafeStateXml.h"

namespace pvl
{
    namespace
    {
        juce::AudioFormatManager& getFormats()
        {
            struct Formats
            {
                Formats()   { manager.registerBasicFormats(); }
                juce::AudioFormatManager manager;
            };

            static Formats formats;
            return formats.manager;
        }
    }

    RhythmSynth::RhythmSynth()
        : InternalPluginBase (synthNode, juce::AudioProcessor::BusesProperties()
                                             .withOutput ("Output", juce::AudioChannelSet::mono(), true))
    {
        for (int i = 0; i < numVoices; ++i)
            synthesiser.addVoice (new juce::SamplerVoice());

        synthesiser.clearSounds();
    }

    RhythmSynth::~RhythmSynth() = default;

    void RhythmSynth::loadSounds (std::initializer_list<Sound> sounds)
    {
        for (const auto& sound : sounds)
        {
            juce::MemoryBlock block;

            if (cmn::BinaryResources::load (sound.resource, block) && block.getSize() > 0)
                addSound (sound.name, sound.note, block.getData(), block.getSize());
        }
    }

    void RhythmSynth::addSound (const juce::String& name, int midiNote, const void* data, size_t numBytes)
    {
        if (data == nullptr || numBytes == 0)
            return;

        auto reader = cmn::AiffLoopTags::createReader (getFormats(), data, numBytes);

        if (reader == nullptr)
            return;

        juce::BigInteger notes;
        notes.setBit (midiNote);
        synthesiser.addSound (new juce::SamplerSound (name, *reader, notes, midiNote, 0.0, 0.0, maxSoundSeconds));
    }

    //==============================================================================
    void RhythmSynth::prepareToPlay (double sampleRate, int)
    {
        synthesiser.setCurrentPlaybackSampleRate (sampleRate);
    }

    void RhythmSynth::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        buffer.clear();
        synthesiser.renderNextBlock (buffer, midi, 0, buffer.getNumSamples());
    }

    void RhythmSynth::setStateInformation (const void* data, int sizeInBytes)
    {
        // The state is always empty; whatever arrives is read and dropped.
        SafeStateXml::fromBinary (data, sizeInBytes);
    }

    void RhythmSynth::fillInPluginDescription (juce::PluginDescription& d) const
    {
        InternalPluginBase::fillInPluginDescription (d);
        d.category = "RhythmSynth";
        d.version = "1.0";
        d.isInstrument = true;
        d.numInputChannels = getTotalNumInputChannels();
        d.numOutputChannels = getParentGraph() != nullptr ? 1 : getTotalNumOutputChannels();
    }

    void RhythmSynth::attachedToGraph()
    {
        if (getParentGraph() == nullptr)
            return;

        setPlayConfigDetails (0, 1, getSampleRate(), getBlockSize());
        updateHostDisplay();
    }
}
