#pragma once

#include "score/model/DivisionType.h"

namespace pvl
{
    /** A note value with optional dot or double dot and a tuplet ratio.

        Every length of the score is counted in ticks, 960 to the quarter note. A duration is the
        length of a beat, the denominator of a time signature and the speed of trills and tremolo
        picking. Durations are values: owners copy them field by field and never share them.
    */
    class Duration
    {
    public:
        /** Ticks in a quarter note: the time base of the whole score. */
        static constexpr int ticksPerQuarter = 960;

        /** Note values. */
        enum Value
        {
            whole = 1,
            half = 2,
            quarter = 4,
            eighth = 8,
            sixteenth = 16,
            thirtySecond = 32,
            sixtyFourth = 64
        };

        /** A plain quarter. */
        Duration() = default;

        /** A duration of the given value, dots and division. */
        Duration (int value, bool dotted = false, bool doubleDotted = false,
                  const DivisionType& division = DivisionType()) noexcept;

        virtual ~Duration() = default;

        Duration (const Duration&) = default;
        Duration& operator= (const Duration&) = default;

        //==============================================================================
        int getValue() const noexcept                       { return value; }
        void setValue (int newValue) noexcept               { value = newValue; }
        bool isDotted() const noexcept                      { return dotted; }
        void setDotted (bool shouldBeDotted) noexcept       { dotted = shouldBeDotted; }
        bool isDoubleDotted() const noexcept                { return doubleDotted; }
        void setDoubleDotted (bool shouldBe) noexcept       { doubleDotted = shouldBe; }
        const DivisionType& getDivisionType() const noexcept { return divisionType; }
        DivisionType& getDivisionType() noexcept            { return divisionType; }
        void setDivisionType (const DivisionType& d) noexcept { divisionType = d; }

        /** The length in ticks (0 for the value 0). */
        juce::int64 getTicks() const noexcept;

        /** True when every field is equal. */
        bool equals (const Duration& other) const noexcept;

        /** Back to a plain quarter with the normal division. */
        void reset() noexcept;

        //==============================================================================
        /** The duration nearest to a tick count, starting from the given duration. Candidates
            longer than ticks + tolerance are never chosen; on equal distance the earlier
            candidate (or the starting duration) stays. */
        static Duration fromTicks (juce::int64 ticks, const Duration& start, int tolerance,
                                   bool allowTriplet, bool allowDotted);

        /** fromTicks from a sixty-fourth triplet with tolerance 10; triplets and dots unless plainOnly. */
        static Duration fromTicksDefault (juce::int64 ticks, bool plainOnly);

        /** The longest plain length (3840 down to 60 ticks) that is not longer than the ticks. */
        static int floorToPlainTicks (juce::int64 ticks) noexcept;

        /** True for the note values 1, 2, 4, ..., 64. */
        static bool isValidNoteValue (int value) noexcept;

        //==============================================================================
        /** The position of the value in 1, 2, 4, ..., 64 (0 for values below 2). */
        int getIndex() const noexcept;

        /** "Whole" ... "Sixty Fourth"; empty for other values. */
        juce::String getName() const;

        /** The name of a note value; empty for values other than 1, 2, 4, ..., 64. */
        static juce::String getNameOfValue (int value);

        /** The name followed by the dots and the tuplet ratio. */
        juce::String getFullName() const;

        //==============================================================================
        /** Reads the duration attributes of an owner's element. Note values other than
            1, 2, 4, ..., 64 read as a quarter, and tuplets outside 1..64 as 1:1. */
        void readXml (const juce::XmlElement& element);

        /** Writes the duration attributes onto an owner's element. */
        void writeXml (juce::XmlElement& element) const;

    private:
        int value = quarter;
        bool dotted = false;
        bool doubleDotted = false;
        DivisionType divisionType;

        JUCE_LEAK_DETECTOR (Duration)
    };
}
