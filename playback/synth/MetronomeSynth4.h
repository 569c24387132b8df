#pragma once

#include "playback/synth/RhythmSynth.h"

namespace pvl
{
    /** Click set 4: "MetronomeUp" on note 1, "Metronome" on note 2. The plain instance (forCatalogue) loads no sound. */
    class MetronomeSynth4 : public RhythmSynth
    {
    public:
        static constexpr const char* identifier = "6AFC6909-8BAE-4CF5-B66E-6A0B920EF672";

        explicit MetronomeSynth4 (bool forCatalogue = false)
        {
            if (! forCatalogue)
                loadSounds ({ { 1526, "MetronomeUp", 1 }, { 1520, "Metronome", 2 } });
        }

        const juce::String getName() const override                 { return "MetronomeSynth4"; }
        juce::String getIdentifier() const override                 { return identifier; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeSynth4)
    };
}
