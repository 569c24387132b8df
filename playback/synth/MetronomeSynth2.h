#pragma once

#include "playback/synth/RhythmSynth.h"

namespace pvl
{
    /** Click set 2: "MetronomeUp" on note 1, "Metronome" on note 2. The plain instance (forCatalogue) loads no sound. */
    class MetronomeSynth2 : public RhythmSynth
    {
    public:
        static constexpr const char* identifier = "CCF134AF-186A-47AD-933A-0C2CFA797034";

        explicit MetronomeSynth2 (bool forCatalogue = false)
        {
            if (! forCatalogue)
                loadSounds ({ { 1524, "MetronomeUp", 1 }, { 1518, "Metronome", 2 } });
        }

        const juce::String getName() const override                 { return "MetronomeSynth2"; }
        juce::String getIdentifier() const override                 { return identifier; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeSynth2)
    };
}
