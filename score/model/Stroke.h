#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class Beat;

    /** The strum of a beat: a direction and the note value whose length sets the strum speed. */
    class Stroke
    {
    public:
        /** Directions. */
        enum Direction
        {
            none = 0,
            up = 1,
            down = -1
        };

        Stroke() = default;
        virtual ~Stroke() = default;

        int getDirection() const noexcept                   { return direction; }
        void setDirection (int newDirection) noexcept       { direction = newDirection; }
        int getValue() const noexcept                       { return value; }
        void setValue (int newValue) noexcept               { value = newValue; }

        /** No direction, value 4. */
        void reset() noexcept                               { direction = none; value = 4; }

        /** Resets the target, then gives it value and direction. */
        void copyTo (Stroke& target) const noexcept;

        /** Reads "direction" and "value", each 0 when missing. */
        void readXml (const juce::XmlElement& element);

        /** Writes "direction", then "value". */
        void writeXml (juce::XmlElement& element) const;

        /** The delay in ticks between the strings of a strum of the given beat: 0 without a
            value or when the beat's voice is empty. */
        int getStrumStep (const Beat& beat) const;

    private:
        int direction = none;
        int value = 4;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stroke)
    };
}
