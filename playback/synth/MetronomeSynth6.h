#pragma once

#include "playback/synth/RhythmSynth.h"

namespace pvl
{
    /** Click set 6: "MetronomeUp" on note 1, "Metronome" on note 2. The plain instance (forCatalogue) loads no sound. */
    class MetronomeSynth6 : public RhythmSynth
    {
    public:
        static constexpr const char* identifier = "28806CC1-E3E7-4186-816E-E0FEF9DE43F4";

        explicit MetronomeSynth6 (bool forCatalogue = false)
        {
            if (! forCatalogue)
                loadSounds ({ { 1528, "MetronomeUp", 1 }, { 1522, "Metronome", 2 } });
        }

        const juce::String getName() const override                 { return "MetronomeSynth6"; }
        juce::String getIdentifier() const override                 { return identifier; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeSynth6)
    };
}
