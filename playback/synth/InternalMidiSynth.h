#pragma once

#include "playback/synth/SFSynthPlugin.h"

namespace pvl
{
    /** "Internal Midi Synth": the General MIDI synthesizer on the built-in sound bank. Its
        programs form one flat list: the drum kit first, then bank 0's presets, so program k is
        the program's instrument k (0 the drum kit, 1..128 General MIDI programs 0..127). Banks
        are hidden; its state holds only the program.
    */
    class InternalMidiSynth : public SFSynthPlugin
    {
    public:
        static constexpr const char* identifier = "71712C28-2EDB-4DA3-BA87-CA958F71FA2D";

        /** Loads the built-in bank at once; a plain instance (forCatalogue) loads nothing. */
        explicit InternalMidiSynth (double sampleRate, bool forCatalogue = false);
        ~InternalMidiSynth() override;

        const juce::String getName() const override                 { return "Internal Midi Synth"; }
        juce::String getIdentifier() const override                 { return identifier; }
        juce::AudioProcessorEditor* createEditor() override;
        bool hasEditor() const override                             { return true; }

        void soundFontChanged() override;
        int getNumPrograms() override                               { return drumProgramCount + melodicProgramCount; }
        int getCurrentProgram() override                            { return program; }
        void setCurrentProgram (int newProgram) override;
        const juce::String getProgramName (int index) override;
        int getNumBanks() override                                  { return 0; }
        juce::String getBankName (int) override                     { return {}; }
        int getBank() override                                      { return 0; }
        void setBank (int) override                                 {}
        juce::String getSoundFontFile() override;
        void saveExtraState (juce::XmlElement& state) override;
        void loadExtraState (const juce::XmlElement& state) override;

    private:
        juce::String builtInFile;
        int drumBankIndex = -1, melodicBankIndex = -1;
        int drumProgramCount = 0, melodicProgramCount = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalMidiSynth)
    };
}
