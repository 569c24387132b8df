#include "score/views/painter/EffectCurveShape.h"
#include "score/model/EffectPointsBase.h"

namespace pvl
{
    EffectCurveShape EffectCurveShape::make (const EffectPointsBase& effect, const juce::Rectangle<float>& area,
                                             float u, float fontHeight)
    {
        EffectCurveShape shape;
        const auto d = fontHeight * 1.2f;
        shape.labelHeight = d;

        // A bend (curve flag set) spreads 12 positions over the width, a tremolo bar 24.
        const bool curved = effect.getCurveFlag() != 0;
        const auto highest = (int) effect.getMaxValue();
        const auto lowest = (int) effect.getMinValue();
        const auto positionRange = effect.getValueSteps();
        const auto& points = effect.getPoints();
        const auto n = (int) points.size();

        const auto bottom = area.getY() + area.getHeight();
        const auto width = area.getWidth() - 4.0f * u;
        const auto dx = width / (float) positionRange;
        const auto stepCap = width / (float) std::max (n - 1, 1);
        const auto fitted = lowest < highest ? (area.getHeight() - d) / (float) (highest - lowest) : dx;
        auto dy = std::min (fitted, stepCap);

        if (positionRange > 12)
            dy /= 3.0f;

        const auto j = 6.0f * u;   // arrowhead length and the curve's straight end

        shape.curve.startNewSubPath (area.getX(), bottom);
        juce::Point<float> previous (area.getX(), bottom);
        int lastLabel = 0;

        for (auto& point : points)
        {
            const auto v = (int) point.value;
            const auto x = area.getX() + (float) point.position * dx;
            const auto y = bottom - (float) v * dy;

            if (x == previous.x && y == previous.y)
                continue;

            const bool rising = previous.y > y;
            const bool falling = previous.y < y;

            if (! curved)
            {
                shape.curve.lineTo (x, y);
            }
            else if (rising || falling)
            {
                // The arrowhead's tip stops one unit short of the point; the line reaches it.
                const auto side = rising ? 1.0f : -1.0f;
                shape.curve.quadraticTo (x, previous.y, x, y + side * j);
                shape.curve.lineTo (x, y);
                shape.arrows.startNewSubPath (x - j * 0.5f, y + side * j);
                shape.arrows.lineTo (x, y + side * u);
                shape.arrows.lineTo (x + j * 0.5f, y + side * j);
                shape.arrows.closeSubPath();
                shape.hasArrows = true;
            }
            else
            {
                shape.curve.lineTo (x - j, y);
                shape.curve.lineTo (x, y);
            }

            shape.hasCurve = true;

            if (v != 0 && v != lastLabel)
            {
                // The sign never shows: the curve's direction does.
                static const char* const fractions[] = { "", "1/4", "1/2", "3/4" };
                const auto whole = std::abs (v / 4);
                const juce::String fraction (fractions[std::abs (v % 4)]);
                const juce::Rectangle<float> box (x - 0.75f * d, rising ? y - d - 2.0f * u : y + 2.0f * u, 60.0f * u, d);

                if (whole > 0)
                {
                    shape.labels.push_back ({ juce::String (whole), box, false });

                    if (fraction.isNotEmpty())
                        shape.labels.push_back ({ fraction, box.withTrimmedLeft (std::min (60.0f * u, d * 0.5f)), true });
                }
                else
                {
                    shape.labels.push_back ({ fraction, box, false });
                }

                lastLabel = v;
            }

            previous = { x, y };
        }

        return shape;
    }
}
