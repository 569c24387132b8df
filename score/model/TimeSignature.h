#pragma once

#include "score/model/Duration.h"
#include <memory>

namespace pvl
{
    class SongFactory;

    /** A time signature: a numerator and a denominator duration (4/4 by default).

        A bar's length in ticks is the denominator's tick length times the numerator.
    */
    class TimeSignature
    {
    public:
        /** The largest numerator a stored bar may carry. */
        static constexpr int maxNumerator = 64;

        TimeSignature() = default;
        virtual ~TimeSignature() = default;

        int getNumerator() const noexcept                       { return numerator; }
        void setNumerator (int newNumerator) noexcept           { numerator = newNumerator; }
        const Duration& getDenominator() const noexcept         { return denominator; }
        Duration& getDenominator() noexcept                     { return denominator; }
        void setDenominator (const Duration& d) noexcept        { denominator = d; }

        /** The length of a bar of this signature in ticks. */
        juce::int64 getBarTicks() const noexcept                { return denominator.getTicks() * numerator; }

        /** True when the numerator and every denominator field are equal. */
        bool equals (const TimeSignature& other) const noexcept;

        /** Gives the target the numerator and every denominator field. */
        void copyTo (TimeSignature& target) const noexcept;

        /** A new time signature from the factory with these values. */
        std::shared_ptr<TimeSignature> clone (SongFactory& factory) const;

        /** Reads "numerator" (4 when missing, limited to 1..64) and the denominator's attributes. */
        void readXml (const juce::XmlElement& element);

        /** Writes "numerator", then the denominator's attributes. */
        void writeXml (juce::XmlElement& element) const;

    private:
        Duration denominator;
        int numerator = 4;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeSignature)
    };
}
