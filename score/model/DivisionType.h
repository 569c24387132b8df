#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** A tuplet ratio: "enters" notes in the time of "times" notes (a triplet is 3 in the time of 2).

        The normal division is 1:1.
    */
    class DivisionType
    {
    public:
        /** The largest enters or times value a stored tuplet may carry. */
        static constexpr int maxValue = 64;

        /** A normal 1:1 division. */
        DivisionType() = default;

        /** A division of the given enters and times. */
        DivisionType (int enters, int times) noexcept : enters (enters), times (times) {}

        virtual ~DivisionType() = default;

        DivisionType (const DivisionType&) = default;
        DivisionType& operator= (const DivisionType&) = default;

        /** The normal division 1:1 that every comparison uses. */
        static const DivisionType& getNormal() noexcept;

        int getEnters() const noexcept                  { return enters; }
        void setEnters (int newEnters) noexcept         { enters = newEnters; }
        int getTimes() const noexcept                   { return times; }
        void setTimes (int newTimes) noexcept           { times = newTimes; }

        /** True when enters and times are both equal. */
        bool equals (const DivisionType& other) const noexcept  { return enters == other.enters && times == other.times; }

        /** True for the normal 1:1 division. */
        bool isNormal() const noexcept                  { return equals (getNormal()); }

        /** True when both values lie in 1..maxValue. */
        bool isValid() const noexcept;

        /** Back to 1:1. */
        void reset() noexcept                           { enters = 1; times = 1; }

        /** "enters:times", e.g. "3:2". */
        juce::String toString() const;

    private:
        int enters = 1;
        int times = 1;

        JUCE_LEAK_DETECTOR (DivisionType)
    };
}
