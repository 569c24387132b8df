#include "commands/dialogs/DurationButtonGroup.h"

#include "commands/dialogs/GlyphButton.h"
#include "score/views/painter/GraphicsPainter.h"

namespace pvl
{
    namespace
    {
        constexpr float glyphScale = 4.5f;      // the symbols' spacing unit in pixels

        int flagsOf (int value)
        {
            int flags = 0;

            for (int v = value; v > Duration::quarter; v /= 2)
                ++flags;

            return flags;
        }

        juce::String nameOf (int value)
        {
            switch (value)
            {
                case Duration::whole:           return "Whole";
                case Duration::half:            return "Half";
                case Duration::quarter:         return "Quarter";
                case Duration::eighth:          return "Eighth";
                case Duration::sixteenth:       return "Sixteenth";
                case Duration::thirtySecond:    return "Thirty-second";
                case Duration::sixtyFourth:     return "Sixty-fourth";
                default:                        return {};
            }
        }

        constexpr float flagGap = 0.7f;         // between flags, in glyph units
        constexpr float flagLength = 2.271875f; // the flag glyph's length, in glyph units

        /** How much longer than a quarter's the value's stem is, in glyph units. */
        float stemExtension (int value)
        {
            return (float) juce::jmax (0, flagsOf (value) - 1) * flagGap;
        }

        /** A stem-up note of the value with its flags; the stem grows with every flag past the
            first, so the flags never reach the head. */
        void drawNoteValue (GraphicsPainter& painter, int value)
        {
            const float s = glyphScale;
            const int flags = flagsOf (value);
            const float extra = stemExtension (value) * s;
            const float stemX = 1.33f * s;

            painter.drawQuarterNoteSymbol (0, juce::roundToInt (extra), s);

            if (flags == 0)
                return;

            painter.beginPath (pathStroke);
            painter.moveTo (stemX, 0.0f);
            painter.lineTo (stemX, extra + 1.0f);
            painter.endPath();

            painter.beginPath (pathFill);

            for (int i = 0; i < flags; ++i)
                painter.drawFlag (stemX, (float) i * flagGap * s + flagLength * s, -1, s);

            painter.endPath();
        }
    }

    DurationButtonGroup::DurationButtonGroup (int longestValue, int shortestValue)
    {
        const int from = juce::jmin (longestValue, shortestValue);
        const int to = juce::jmax (longestValue, shortestValue);

        for (int value = Duration::whole; value <= Duration::sixtyFourth; value *= 2)
        {
            if (value < from || value > to)
                continue;

            durations.emplace_back (value);
            addButton (std::make_unique<GlyphButton> (nameOf (value), nameOf (value) + " note",
                                                      2.9f * glyphScale, (3.5f + stemExtension (value)) * glyphScale,
                                                      [value] (GraphicsPainter& p) { drawNoteValue (p, value); }),
                       value);
        }
    }

    Duration DurationButtonGroup::getSelectedDuration() const
    {
        for (const Duration& d : durations)
            if (d.getValue() == getSelectedId())
                return d;

        return {};
    }

    void DurationButtonGroup::setSelectedDuration (const Duration& duration)
    {
        for (Duration& d : durations)
            if (d.getValue() == duration.getValue())
                d = duration;

        setSelectedId (duration.getValue());
    }
}
