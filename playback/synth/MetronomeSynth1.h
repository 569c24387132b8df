#pragma once

#include "playback/synth/RhythmSynth.h"

namespace pvl
{
    /** Click set 1: "MetronomeUp" on note 1, "Metronome" on note 2. The plain instance (forCatalogue) loads no sound. */
    class MetronomeSynth1 : public RhythmSynth
    {
    public:
        static constexpr const char* identifier = "F9487E87-BC09-4976-BAF3-70A471935129";

        explicit MetronomeSynth1 (bool forCatalogue = false)
        {
            if (! forCatalogue)
                loadSounds ({ { 1523, "MetronomeUp", 1 }, { 1517, "Metronome", 2 } });
        }

        const juce::String getName() const override                 { return "MetronomeSynth1"; }
        juce::String getIdentifier() const override                 { return identifier; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeSynth1)
    };
}
