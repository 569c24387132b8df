#pragma once

#include "playback/graph/InternalPluginBase.h"

#include <initializer_list>

namespace pvl
{
    /** The base of the count-in and metronome players: an internal synthesizer plug-in with a
        sampler of four voices whose sounds come from embedded FLAC resources. Each sound answers
        exactly one MIDI note and plays at its recorded pitch there; other notes are ignored. The
        plug-in keeps no state.
    */
    class RhythmSynth : public InternalPluginBase
    {
    public:
        /** One sound of a subclass: its resource, its name and its note. */
        struct Sound
        {
            int resource;
            const char* name;
            int note;
        };

        static constexpr const char* identifier = "73442C76-70F5-497B-857C-C495A016BDDC";
        static constexpr int numVoices = 4;
        static constexpr double maxSoundSeconds = 1.0;

        RhythmSynth();
        ~RhythmSynth() override;

        /** Adds a sampler sound on one note from the bytes of an audio file; nothing when the
            bytes are empty or no format reads them. */
        void addSound (const juce::String& name, int midiNote, const void* data, size_t numBytes);

        /** The synthesiser (for checks). */
        juce::Synthesiser& getSynthesiser() noexcept               { return synthesiser; }

        //==============================================================================
        const juce::String getName() const override                 { return "Metronome Synth"; }
        juce::String getIdentifier() const override                 { return identifier; }
        void prepareToPlay (double sampleRate, int blockSize) override;
        void releaseResources() override                            {}
        void reset() override                                       {}
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using InternalPluginBase::processBlock;
        double getTailLengthSeconds() const override                { return 0.0; }
        bool acceptsMidi() const override                           { return true; }
        bool producesMidi() const override                          { return false; }
        juce::AudioProcessorEditor* createEditor() override         { return nullptr; }
        bool hasEditor() const override                             { return false; }
        int getNumPrograms() override                               { return 1; }
        int getCurrentProgram() override                            { return 0; }
        void setCurrentProgram (int) override                       {}
        const juce::String getProgramName (int) override            { return "Default"; }
        void changeProgramName (int, const juce::String&) override  {}
        void getStateInformation (juce::MemoryBlock&) override      {}
        void setStateInformation (const void* data, int sizeInBytes) override;
        void fillInPluginDescription (juce::PluginDescription& description) const override;

        bool isInputNode() const override                           { return false; }
        bool isOutputNode() const override                          { return false; }
        void attachedToGraph() override;
        void detachedFromGraph() override                           {}

    protected:
        /** Loads the sounds of a subclass from the embedded resources. */
        void loadSounds (std::initializer_list<Sound> sounds);

    private:
        juce::Synthesiser synthesiser;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RhythmSynth)
    };
}
