#pragma once

#include "playback/synth/SFSynthPlugin.h"

namespace pvl
{
    /** "SoundFont Loader": plays a SoundFont 2 file the user chooses, with its banks and
        programs. It starts with nothing loaded. */
    class SFMidiSynth : public SFSynthPlugin
    {
    public:
        static constexpr const char* identifier = "24A30E8F-2FDE-4BDD-8871-EB5598BBCA8F";

        SFMidiSynth();
        ~SFMidiSynth() override;

        const juce::String getName() const override                 { return "SoundFont Loader"; }
        juce::String getIdentifier() const override                 { return identifier; }
        juce::AudioProcessorEditor* createEditor() override;
        bool hasEditor() const override                             { return true; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SFMidiSynth)
    };
}
