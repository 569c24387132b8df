#pragma once

#include "playback/synth/RhythmSynth.h"

namespace pvl
{
    /** Click set 3: "MetronomeUp" on note 1, "Metronome" on note 2. The plain instance (forCatalogue) loads no sound. */
    class MetronomeSynth3 : public RhythmSynth
    {
    public:
        static constexpr const char* identifier = "313E4D8B-87D5-4C62-B82F-122F1E162C25";

        explicit MetronomeSynth3 (bool forCatalogue = false)
        {
            if (! forCatalogue)
                loadSounds ({ { 1525, "MetronomeUp", 1 }, { 1519, "Metronome", 2 } });
        }

        const juce::String getName() const override                 { return "MetronomeSynth3"; }
        juce::String getIdentifier() const override                 { return identifier; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeSynth3)
    };
}
