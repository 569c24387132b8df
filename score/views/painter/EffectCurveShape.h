#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace pvl
{
    class EffectPointsBase;

    /** What GraphicsPainter::drawEffectCurve draws for a bend or tremolo-bar curve in an area: the
        line through the points, the arrowheads of a bend's rises and falls, and the value labels
        in quarters ("1/4", "1/2", "3/4", whole numbers, whole numbers with a fraction).

        A point (position p, value v) lies at (area.x + p dx, bottom - v dy): dx spreads the
        curve's position range (12 for a bend, 24 for a tremolo bar) over the area's width less
        4 u, and dy fits the value range under the labels' height (1.2 times the painter's font
        height), capped so a step is no taller than the spacing of the points, and a third of that
        for tremolo bars. A point on the previous one is skipped; a value gets a label when it is
        not 0 and differs from the last label.
    */
    struct EffectCurveShape
    {
        /** One text of a label; small marks a fraction that follows a whole number. */
        struct Label
        {
            juce::String text;
            juce::Rectangle<float> box;
            bool small = false;
        };

        juce::Path curve;           ///< stroked u wide, mitered, butt ends
        juce::Path arrows;          ///< filled
        bool hasCurve = false;
        bool hasArrows = false;
        std::vector<Label> labels;
        float labelHeight = 0.0f;   ///< the main label font's height; small labels use 0.75 of it

        /** The shape of the effect's curve in the area with unit u, labelled for the font height. */
        static EffectCurveShape make (const EffectPointsBase& effect, const juce::Rectangle<float>& area,
                                      float u, float fontHeight);
    };
}
