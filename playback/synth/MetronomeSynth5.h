#pragma once

#include "playback/synth/RhythmSynth.h"

namespace pvl
{
    /** Click set 5: "MetronomeUp" on note 1, "Metronome" on note 2. The plain instance (forCatalogue) loads no sound. */
    class MetronomeSynth5 : public RhythmSynth
    {
    public:
        static constexpr const char* identifier = "FC4BB8EE-71E5-4F9B-90F0-76E11196733C";

        explicit MetronomeSynth5 (bool forCatalogue = false)
        {
            if (! forCatalogue)
                loadSounds ({ { 1527, "MetronomeUp", 1 }, { 1521, "Metronome", 2 } });
        }

        const juce::String getName() const override                 { return "MetronomeSynth5"; }
        juce::String getIdentifier() const override                 { return identifier; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeSynth5)
    };
}
