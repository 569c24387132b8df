#include "ui/IndicatorDigit.h"

#include <atomic>
#include <cmath>

namespace cmn
{
    namespace
    {
        using Points = std::initializer_list<juce::Point<float>>;

        struct GlyphDesign
        {
            float dotSize;
            Points segments[7];
        };

        // Five designed sizes of the seven segments, in design units (x right, y down), in the order
        // upper-left, top, upper-right, lower-right, bottom, lower-left, middle.
        const GlyphDesign& getDesign (int index)
        {
            static const GlyphDesign designs[IndicatorDigit::numStyles] =
            {
                { 1.0f, { { { 0, 4 }, { 0, 1 } },
                          { { 1, 0 }, { 4, 0 } },
                          { { 5, 1 }, { 5, 4 } },
                          { { 5, 6 }, { 5, 9 } },
                          { { 4, 10 }, { 1, 10 } },
                          { { 0, 9 }, { 0, 6 } },
                          { { 1, 5 }, { 4, 5 } } } },
                { 2.0f, { { { 0, 2.5f }, { 1, 1.5f }, { 2, 2.5f }, { 2, 7.5f }, { 1, 8.5f }, { 0, 7.5f } },
                          { { 1.5f, 1 }, { 2.5f, 0 }, { 7.5f, 0 }, { 8.5f, 1 }, { 7.5f, 2 }, { 2.5f, 2 } },
                          { { 8.5f, 2.5f }, { 9, 1.5f }, { 10, 2.5f }, { 10, 7.5f }, { 9, 8.5f }, { 8, 7.5f } },
                          { { 8, 10.5f }, { 9, 9.5f }, { 10, 10.5f }, { 10, 15.5f }, { 9, 16.5f }, { 8, 15.5f } },
                          { { 1.5f, 17 }, { 2.5f, 16 }, { 7.5f, 16 }, { 8.5f, 17 }, { 7.5f, 18 }, { 2.5f, 18 } },
                          { { 0, 10.5f }, { 1, 9.5f }, { 2, 10.5f }, { 2, 15.5f }, { 1, 16.5f }, { 0, 15.5f } },
                          { { 1.5f, 9 }, { 2.5f, 8 }, { 7.5f, 8 }, { 8.5f, 9 }, { 7.5f, 10 }, { 2.5f, 10 } } } },
                { 3.0f, { { { 0, 3 }, { 1, 2 }, { 3, 4 }, { 3, 11.5f }, { 1, 13 }, { 0, 12 } },
                          { { 2, 1 }, { 3, 0 }, { 12, 0 }, { 13, 1 }, { 11, 3 }, { 4, 3 } },
                          { { 12, 4 }, { 14, 2 }, { 15, 3 }, { 15, 12 }, { 14, 13 }, { 12, 11.5f } },
                          { { 12, 15.5f }, { 14, 14 }, { 15, 15 }, { 15, 24 }, { 14, 25 }, { 12, 23 } },
                          { { 2, 26 }, { 4, 24 }, { 11, 24 }, { 13, 26 }, { 12, 27 }, { 3, 27 } },
                          { { 0, 15 }, { 1, 14 }, { 3, 15.5f }, { 3, 23 }, { 1, 25 }, { 0, 24 } },
                          { { 2, 13.5f }, { 4, 12 }, { 11, 12 }, { 13, 13.5f }, { 11, 15 }, { 4, 15 } } } },
                { 4.0f, { { { 0, 3 }, { 1, 2 }, { 5, 6 }, { 5, 18 }, { 1, 21.5f }, { 0, 20.5f } },
                          { { 2, 1 }, { 3, 0 }, { 22, 0 }, { 23, 1 }, { 19, 5 }, { 6, 5 } },
                          { { 20, 6 }, { 24, 2 }, { 25, 3 }, { 25, 20.5f }, { 24, 21.5f }, { 20, 18 } },
                          { { 20, 27 }, { 24, 23.5f }, { 25, 24.5f }, { 25, 42 }, { 24, 43 }, { 20, 39 } },
                          { { 2, 44 }, { 6, 40 }, { 19, 40 }, { 23, 44 }, { 22, 45 }, { 3, 45 } },
                          { { 0, 24.5f }, { 1, 23.5f }, { 5, 27 }, { 5, 39 }, { 1, 43 }, { 0, 42 } },
                          { { 2, 22.5f }, { 5, 20 }, { 20, 20 }, { 23, 22.5f }, { 20, 25 }, { 5, 25 } } } },
                { 6.0f, { { { 0, 5 }, { 2, 3 }, { 7, 8 }, { 7, 26.5f }, { 2, 31 }, { 0, 29 } },
                          { { 3, 2 }, { 5, 0 }, { 30, 0 }, { 32, 2 }, { 27, 7 }, { 8, 7 } },
                          { { 28, 8 }, { 33, 3 }, { 35, 5 }, { 35, 29 }, { 33, 31 }, { 28, 26.5f } },
                          { { 28, 36.5f }, { 33, 32 }, { 35, 34 }, { 35, 58 }, { 33, 60 }, { 28, 55 } },
                          { { 3, 61 }, { 8, 56 }, { 27, 56 }, { 32, 61 }, { 30, 63 }, { 5, 63 } },
                          { { 0, 34 }, { 2, 32 }, { 7, 36.5f }, { 7, 55 }, { 2, 60 }, { 0, 58 } },
                          { { 3.5f, 31.5f }, { 7.5f, 28 }, { 27.5f, 28 }, { 31.5f, 31.5f }, { 27.5f, 35 }, { 7.5f, 35 } } } },
            };

            return designs[index];
        }

        constexpr int bit (int segment)     { return 1 << segment; }
        constexpr int allSegments = 0x7f;
        constexpr float maxSlantDegrees = 75.0f;
        constexpr float minFitRatio = 0.75f;
    }

    juce::Rectangle<float> IndicatorDigit::Segment::getBounds()
    {
        if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        {
            bounds = juce::Rectangle<float>::findAreaContainingPoints (basePoints.data(), (int) basePoints.size());
            bounds.setWidth (juce::jmax (1.0f, bounds.getWidth()));
            bounds.setHeight (juce::jmax (1.0f, bounds.getHeight()));
        }

        return bounds;
    }

    int IndicatorDigit::getSegmentMask (juce::juce_wchar c)
    {
        switch (juce::CharacterFunctions::toUpperCase (c))
        {
            case '-': return bit (middle);
            case '0': return allSegments & ~bit (middle);
            case '1': return bit (upperRight) | bit (lowerRight);
            case '2': return bit (top) | bit (upperRight) | bit (bottom) | bit (lowerLeft) | bit (middle);
            case '3': return bit (top) | bit (upperRight) | bit (lowerRight) | bit (bottom) | bit (middle);
            case '4': return bit (upperLeft) | bit (upperRight) | bit (lowerRight) | bit (middle);
            case '5': return bit (upperLeft) | bit (top) | bit (lowerRight) | bit (bottom) | bit (middle);
            case '6': return allSegments & ~bit (upperRight);
            case '7': return bit (top) | bit (upperRight) | bit (lowerRight);
            case '8': return allSegments;
            case '9': return allSegments & ~bit (lowerLeft);
            case 'A': return allSegments & ~bit (bottom);
            case 'B': return bit (upperLeft) | bit (lowerRight) | bit (bottom) | bit (lowerLeft) | bit (middle);
            case 'C': return bit (upperLeft) | bit (top) | bit (bottom) | bit (lowerLeft);
            case 'D': return bit (upperRight) | bit (lowerRight) | bit (bottom) | bit (lowerLeft) | bit (middle);
            case 'E': return bit (upperLeft) | bit (top) | bit (bottom) | bit (lowerLeft) | bit (middle);
            case 'F': return bit (upperLeft) | bit (top) | bit (lowerLeft) | bit (middle);
            case 'O': return bit (lowerRight) | bit (bottom) | bit (lowerLeft) | bit (middle);
            case 'R': return bit (lowerLeft) | bit (middle);
            default:  return 0;
        }
    }

    void IndicatorDigit::createGlyphs (float slantDegrees)
    {
        for (int i = 0; i < numStyles; ++i)
        {
            const auto& design = getDesign (i);
            Glyph glyph;
            glyph.dotWidth = glyph.dotHeight = design.dotSize;

            for (const auto& points : design.segments)
            {
                Segment segment;
                segment.basePoints.assign (points.begin(), points.end());
                glyph.segments.push_back (std::move (segment));
            }

            glyphs.push_back (std::move (glyph));
        }

        style = numStyles - 1;
        setSlant (slantDegrees);
    }

    void IndicatorDigit::setSlant (float angleDegrees)
    {
        slant = angleDegrees;
        fonts.clear();
        const float shear = std::tan (juce::degreesToRadians (juce::jlimit (-maxSlantDegrees, maxSlantDegrees, angleDegrees)));

        for (auto& glyph : glyphs)
        {
            if (glyph.segments.empty())
                continue;

            if (angleDegrees != 0.0f && glyph.segments.front().basePoints.size() >= 3)
                for (auto& segment : glyph.segments)
                    for (auto& p : segment.basePoints)
                        p.x += p.y * shear;

            juce::Rectangle<float> all;

            for (auto& segment : glyph.segments)
            {
                segment.bounds = {};    // the points moved: measure them again
                const auto b = segment.getBounds();

                if (! b.isEmpty())
                    all = all.isEmpty() ? b : all.getUnion (b);
            }

            for (auto& segment : glyph.segments)
            {
                for (auto& p : segment.basePoints)
                    p.x -= all.getX();

                segment.bounds.setX (segment.bounds.getX() - all.getX());
            }

            glyph.bounds = all.withX (0.0f);
            glyph.currentScale = 0.0f;  // the scaled points are remade at the next fit
        }
    }

    juce::Rectangle<float> IndicatorDigit::fitToArea (juce::Rectangle<float> area, bool separatorMode)
    {
        if (glyphs.empty())
            return {};

        const auto widthOf = [separatorMode] (const Glyph& g) { return separatorMode ? g.dotWidth : g.bounds.getWidth(); };

        style = 0;

        for (int i = (int) glyphs.size(); --i >= 0;)
        {
            const auto& g = glyphs[(size_t) i];

            if (juce::jmin (area.getWidth() / widthOf (g), area.getHeight() / g.bounds.getHeight()) >= minFitRatio)
            {
                style = i;
                break;
            }
        }

        auto& glyph = glyphs[(size_t) style];
        const float w = widthOf (glyph), h = glyph.bounds.getHeight();
        const float s = juce::jmin (area.getHeight() / h, area.getWidth() / w);

        if (s != glyph.currentScale)
        {
            glyph.currentScale = s;

            for (auto& segment : glyph.segments)
            {
                segment.scaledPoints.resize (segment.basePoints.size());

                for (size_t i = 0; i < segment.basePoints.size(); ++i)
                    segment.scaledPoints[i] = segment.basePoints[i] * s;
            }
        }

        return { area.getX() + (area.getWidth() - w * s) / 2.0f, area.getY() + (area.getHeight() - h * s) / 2.0f, w * s, h * s };
    }

    float IndicatorDigit::drawChar (juce::Graphics& g, juce::Colour colour, juce::juce_wchar c,
                                    juce::Rectangle<float> area, float opacity)
    {
        if (glyphs.empty())
            return 0.0f;

        if (opacity != 1.0f)
            colour = colour.withAlpha (juce::jlimit (0.0f, 1.0f, colour.getFloatAlpha() * opacity));

        const auto& glyph = glyphs[(size_t) style];

        if (c == '.')
        {
            const float sw = juce::jmax (1.0f, glyph.dotWidth), sh = juce::jmax (1.0f, glyph.dotHeight);
            g.setColour (colour);
            g.fillRect (juce::Rectangle<float> (area.getX() + (area.getWidth() - sw) / 2.0f - sw / 2.0f,
                                                area.getBottom() - sh, sw, sh));
            return sw;
        }

        if (c == ':')
        {
            const float s = juce::jmax (1.0f, glyph.dotWidth);
            const float x = area.getX() + area.getWidth() + (area.getWidth() - s) / 2.0f - s / 2.0f;
            g.setColour (colour);
            g.fillRect (juce::Rectangle<float> (x, area.getY() + area.getHeight() / 3.0f - s / 2.0f, s, s));
            g.fillRect (juce::Rectangle<float> (x, area.getY() + 2.0f * area.getHeight() / 3.0f - s / 2.0f, s, s));
            return s;
        }

        const int mask = getSegmentMask (c);

        if (mask == 0)
            return 0.0f;

        const auto origin = area.getTopLeft();
        const bool polygons = ! glyph.segments.empty() && glyph.segments.front().scaledPoints.size() > 2;

        // The glyph cache draws what the polygons cover only on a plain pixel grid; printing and
        // scaled contexts fill the polygons themselves.
        if (polygons && ! g.isVectorDevice() && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
        {
            const float height = glyph.bounds.getHeight() * glyph.currentScale;

            if (const auto* font = getFont (style, height))
            {
                const auto upper = juce::CharacterFunctions::toUpperCase (c);
                const juce::PositionedGlyph positioned (*font, upper, (int) upper, origin.x, origin.y + height,
                                                        glyph.bounds.getWidth() * glyph.currentScale, false);
                g.setColour (colour);
                positioned.draw (g);
                return area.getWidth();
            }
        }

        g.setColour (colour);
        fillSegments (g, glyph, mask, origin);
        return area.getWidth();
    }

    void IndicatorDigit::fillSegments (juce::Graphics& g, const Glyph& glyph, int mask, juce::Point<float> origin) const
    {
        for (size_t i = 0; i < glyph.segments.size(); ++i)
        {
            if ((mask & bit ((int) i)) == 0)
                continue;

            const auto& points = glyph.segments[i].scaledPoints;

            if (points.size() == 2)
            {
                g.drawLine ({ points[0] + origin, points[1] + origin }, 1.0f);
            }
            else if (points.size() > 2)
            {
                juce::Path path;
                path.startNewSubPath (points[0] + origin);

                for (size_t k = 1; k < points.size(); ++k)
                    path.lineTo (points[k] + origin);

                path.closeSubPath();
                g.fillPath (path);
            }
        }
    }

    const juce::Font* IndicatorDigit::getFont (int styleIndex, float height)
    {
        if (! juce::isPositiveAndBelow (styleIndex, (int) glyphs.size()))
            return nullptr;

        if (fonts.size() != glyphs.size())
            fonts.resize (glyphs.size());

        auto& font = fonts[(size_t) styleIndex];

        if (font == nullptr)
        {
            const auto& glyph = glyphs[(size_t) styleIndex];
            const float unit = glyph.bounds.getHeight();

            // JUCE's glyph cache tells fonts apart by name: every font made here has its own.
            static std::atomic<int> fontsMade { 0 };

            // Font units: 1 is the glyph's height, the baseline at its bottom.
            auto typeface = new juce::CustomTypeface();
            typeface->setCharacteristics ("IndicatorDigit" + juce::String (++fontsMade), 1.0f, false, false, ' ');

            for (auto c : juce::String ("0123456789-ABCDEFOR"))
            {
                juce::Path outline;

                for (size_t i = 0; i < glyph.segments.size(); ++i)
                {
                    const auto& points = glyph.segments[i].basePoints;

                    if ((getSegmentMask (c) & bit ((int) i)) == 0 || points.size() < 3)
                        continue;

                    outline.startNewSubPath (points[0].x / unit, points[0].y / unit - 1.0f);

                    for (size_t k = 1; k < points.size(); ++k)
                        outline.lineTo (points[k].x / unit, points[k].y / unit - 1.0f);

                    outline.closeSubPath();
                }

                typeface->addGlyph (c, outline, glyph.bounds.getWidth() / unit);
            }

            font = std::make_unique<juce::Font> (juce::Typeface::Ptr (typeface));
        }

        if (font->getHeight() != height)
            font->setHeight (height);

        return font.get();
    }

    //==============================================================================
    IndicatorMaskedDigits::IndicatorMaskedDigits (const juce::String& m, float s, float slantDegrees)
        : mask (m), spacing (s)
    {
        createGlyphs (slantDegrees);
    }

    IndicatorMaskedDigits::Counts IndicatorMaskedDigits::countMask() const
    {
        Counts counts;
        counts.places = 1;

        for (auto c : mask)
        {
            if (c == '-' || c == '+' || c == '_' || c == ' ')
            {
                ++counts.places;
                ++counts.digits;
            }
            else if (c == '.' || c == ':')
            {
                ++counts.places;
                ++counts.separators;
            }
        }

        counts.units = spacing + (1.0f + spacing) * (float) counts.digits + (0.1f + spacing) * (float) counts.separators;
        return counts;
    }

    juce::Rectangle<int> IndicatorMaskedDigits::measure (juce::Rectangle<int> bounds)
    {
        const int width = bounds.getWidth();

        if (width <= 0 || bounds.getHeight() <= 0)
            return {};

        const auto counts = countMask();
        float h = (float) bounds.getHeight();
        int total = 0;

        do
        {
            const juce::Rectangle<float> area (0.0f, 0.0f, (float) width / counts.units, h);
            const auto digit = fitToArea (area, false);
            digitWidth = digit.getWidth();
            digitHeight = digit.getHeight();
            separatorWidth = fitToArea (area, true).getWidth();
            gap = digitWidth * spacing;
            h -= 1.0f;
            total = juce::roundToInt (digitWidth * spacing * (float) counts.places + (float) counts.digits * digitWidth
                                      + (float) counts.separators * separatorWidth + 0.5f);
        }
        while (h > 0.0f && width < total);

        fitToArea ({ 0.0f, 0.0f, digitWidth, digitHeight }, false);
        return { 0, 0, total, juce::roundToInt (digitHeight + 0.5f) };
    }

    void IndicatorMaskedDigits::drawDigits (juce::Graphics& g, juce::Rectangle<int> areaInt, juce::Colour colour,
                                            const std::vector<int>& values, const std::vector<float>& opacities)
    {
        if (digitWidth <= 0.0f)
            return;

        const auto area = areaInt.toFloat();
        float x = area.getX(), remaining = area.getWidth();

        const auto advance = [&] (float by)
        {
            by = juce::jmin (by, remaining);
            x += by;
            remaining -= by;
        };

        advance (gap);

        size_t next = 0;
        float lastOpacity = 1.0f;

        for (auto c : mask)
        {
            if (c == '-')
            {
                if (next >= values.size())
                    return;

                const int value = values[next];
                lastOpacity = next < opacities.size() ? opacities[next] : 1.0f;
                ++next;

                const float w = juce::jmin (remaining, digitWidth);

                if (value >= 0 && value <= 9)
                    drawChar (g, colour, (juce::juce_wchar) ('0' + value), { x, area.getY(), w, area.getHeight() }, lastOpacity);

                advance (w);
                advance (gap);
            }
            else if (c == '.' || c == ':')
            {
                const float w = juce::jmin (remaining, separatorWidth);
                drawChar (g, colour, c, { x, area.getY(), w, area.getHeight() }, lastOpacity);
                advance (w);
                advance (gap);
            }
            else if (c == '_')
            {
                advance (digitWidth + gap);
            }
            else if (c == '+' || c == ' ')
            {
                // These take a digit place when measuring; drawn, they keep that place empty.
                advance (digitWidth);
                advance (gap);
            }
        }
    }
}
