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

        /** True when the beat has the group's tuplet ratio. */
        bool hasSameRatio (const Beat& other) const noexcept;

        /** Adds a beat of the group's ratio as the group's last beat; answers whether it closed
            the group (its end lies on a multiple of times x 60 ticks). */
        bool tryAdd (Beat& other);

        /** The beat that opened the group, and the one added last (the first until another is added). */
        Beat& getFirstBeat() const noexcept             { return beat; }
        Beat& getLastBeat() const noexcept              { return lastBeat != nullptr ? *lastBeat : beat; }

        /** The number of beats added after the first. */
        int getRunningValue() const noexcept            { return runningValue; }

    private:
        Beat& beat;
        Beat* lastBeat = nullptr;
        int runningValue = 0;
        juce::uint8 enters = 1;
        juce::uint8 times = 1;
        bool tuplet = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DivisionGroup)
    };
}
