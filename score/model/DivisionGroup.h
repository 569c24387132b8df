#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class Beat;

    /** A run of consecutive tuplet beats that the layout brackets together, started from its
        first beat. */
    class DivisionGroup
    {
    public:
        /** A group starting at the given beat, taking the beat's tuplet ratio. */
        explicit DivisionGroup (Beat& firstBeat);
        virtual ~DivisionGroup() = default;

        Beat& getBeat() const noexcept                  { return beat; }
        juce::uint8 getEnters() const noexcept          { return enters; }
        juce::uint8 getTimes() const noexcept           { return times; }

        /** True when neither enters nor times is 1, i.e. the group needs a tuplet bracket. */
        bool isTuplet() const noexcept                  { return tuplet; }

    private:
        Beat& beat;
        juce::uint8 enters = 1;
        juce::uint8 times = 1;
        bool tuplet = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DivisionGroup)
    };
}
