#pragma once

#include "playback/synth/RhythmSynth.h"

namespace pvl
{
    /** The count-in voice: "Countdown" on note 0. The plain instance (forCatalogue) loads no sound. */
    class CountDownSynth : public RhythmSynth
    {
    public:
        static constexpr const char* identifier = "27A3954C-F5A4-4439-8B8A-1C976815BB5B";

        explicit CountDownSynth (bool forCatalogue = false)
        {
            if (! forCatalogue)
                loadSounds ({ { 1516, "Countdown", 0 } });
        }

        const juce::String getName() const override                 { return "CountDownSynth"; }
        juce::String getIdentifier() const override                 { return identifier; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CountDownSynth)
    };
}
