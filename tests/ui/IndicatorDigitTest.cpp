#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/IndicatorDigit.h"

#include <cmath>

using namespace pvl::test::ui;

namespace
{
    using Polygon = std::vector<juce::Point<float>>;

    // The designed sizes 1 to 4, segment by segment (upper-left, top, upper-right, lower-right,
    // bottom, lower-left, middle), written out here as the reference the drawing is held against.
    const std::vector<std::vector<Polygon>>& referenceSizes()
    {
        static const std::vector<std::vector<Polygon>> sizes =
        {
            { { { 0, 2.5f }, { 1, 1.5f }, { 2, 2.5f }, { 2, 7.5f }, { 1, 8.5f }, { 0, 7.5f } },
              { { 1.5f, 1 }, { 2.5f, 0 }, { 7.5f, 0 }, { 8.5f, 1 }, { 7.5f, 2 }, { 2.5f, 2 } },
              { { 8.5f, 2.5f }, { 9, 1.5f }, { 10, 2.5f }, { 10, 7.5f }, { 9, 8.5f }, { 8, 7.5f } },
              { { 8, 10.5f }, { 9, 9.5f }, { 10, 10.5f }, { 10, 15.5f }, { 9, 16.5f }, { 8, 15.5f } },
              { { 1.5f, 17 }, { 2.5f, 16 }, { 7.5f, 16 }, { 8.5f, 17 }, { 7.5f, 18 }, { 2.5f, 18 } },
              { { 0, 10.5f }, { 1, 9.5f }, { 2, 10.5f }, { 2, 15.5f }, { 1, 16.5f }, { 0, 15.5f } },
              { { 1.5f, 9 }, { 2.5f, 8 }, { 7.5f, 8 }, { 8.5f, 9 }, { 7.5f, 10 }, { 2.5f, 10 } } },
            { { { 0, 3 }, { 1, 2 }, { 3, 4 }, { 3, 11.5f }, { 1, 13 }, { 0, 12 } },
              { { 2, 1 }, { 3, 0 }, { 12, 0 }, { 13, 1 }, { 11, 3 }, { 4, 3 } },
              { { 12, 4 }, { 14, 2 }, { 15, 3 }, { 15, 12 }, { 14, 13 }, { 12, 11.5f } },
              { { 12, 15.5f }, { 14, 14 }, { 15, 15 }, { 15, 24 }, { 14, 25 }, { 12, 23 } },
              { { 2, 26 }, { 4, 24 }, { 11, 24 }, { 13, 26 }, { 12, 27 }, { 3, 27 } },
              { { 0, 15 }, { 1, 14 }, { 3, 15.5f }, { 3, 23 }, { 1, 25 }, { 0, 24 } },
              { { 2, 13.5f }, { 4, 12 }, { 11, 12 }, { 13, 13.5f }, { 11, 15 }, { 4, 15 } } },
            { { { 0, 3 }, { 1, 2 }, { 5, 6 }, { 5, 18 }, { 1, 21.5f }, { 0, 20.5f } },
              { { 2, 1 }, { 3, 0 }, { 22, 0 }, { 23, 1 }, { 19, 5 }, { 6, 5 } },
              { { 20, 6 }, { 24, 2 }, { 25, 3 }, { 25, 20.5f }, { 24, 21.5f }, { 20, 18 } },
              { { 20, 27 }, { 24, 23.5f }, { 25, 24.5f }, { 25, 42 }, { 24, 43 }, { 20, 39 } },
              { { 2, 44 }, { 6, 40 }, { 19, 40 }, { 23, 44 }, { 22, 45 }, { 3, 45 } },
              { { 0, 24.5f }, { 1, 23.5f }, { 5, 27 }, { 5, 39 }, { 1, 43 }, { 0, 42 } },
              { { 2, 22.5f }, { 5, 20 }, { 20, 20 }, { 23, 22.5f }, { 20, 25 }, { 5, 25 } } },
            { { { 0, 5 }, { 2, 3 }, { 7, 8 }, { 7, 26.5f }, { 2, 31 }, { 0, 29 } },
              { { 3, 2 }, { 5, 0 }, { 30, 0 }, { 32, 2 }, { 27, 7 }, { 8, 7 } },
              { { 28, 8 }, { 33, 3 }, { 35, 5 }, { 35, 29 }, { 33, 31 }, { 28, 26.5f } },
              { { 28, 36.5f }, { 33, 32 }, { 35, 34 }, { 35, 58 }, { 33, 60 }, { 28, 55 } },
              { { 3, 61 }, { 8, 56 }, { 27, 56 }, { 32, 61 }, { 30, 63 }, { 5, 63 } },
              { { 0, 34 }, { 2, 32 }, { 7, 36.5f }, { 7, 55 }, { 2, 60 }, { 0, 58 } },
              { { 3.5f, 31.5f }, { 7.5f, 28 }, { 27.5f, 28 }, { 31.5f, 31.5f }, { 27.5f, 35 }, { 7.5f, 35 } } },
        };

        return sizes;
    }

    /** The reference polygons of a size, slanted and moved back to x = 0. */
    std::vector<Polygon> slanted (int size, float degrees)
    {
        auto segments = referenceSizes()[(size_t) size - 1];
        const float shear = std::tan (degrees * juce::MathConstants<float>::pi / 180.0f);
        float left = 1.0e9f;

        for (auto& polygon : segments)
            for (auto& p : polygon)
            {
                p.x += p.y * shear;
                left = std::min (left, p.x);
            }

        for (auto& polygon : segments)
            for (auto& p : polygon)
                p.x -= left;

        return segments;
    }

    juce::Rectangle<float> boundsOf (const std::vector<Polygon>& segments)
    {
        juce::Rectangle<float> all;

        for (auto& polygon : segments)
        {
            const auto b = juce::Rectangle<float>::findAreaContainingPoints (polygon.data(), (int) polygon.size());
            all = all.isEmpty() ? b : all.getUnion (b);
        }

        return all;
    }

    /** ImageMagick puts pixel centres on whole coordinates, JUCE half a pixel further. */
    constexpr float pixelCentreShift = 0.5f;

    /** Fills the polygons with ImageMagick's own rasteriser; an invalid image when that fails. */
    juce::Image rasteriseWithImageMagick (const std::vector<Polygon>& polygons, juce::Point<float> origin, float scale,
                                          int width, int height)
    {
        const auto out = pvl::test::makeTempFolder ("im").getChildFile ("digit.png");
        juce::StringArray args { "convert", "-size", juce::String (width) + "x" + juce::String (height), "xc:black",
                                 "-fill", "white", "-stroke", "none" };

        for (auto& polygon : polygons)
        {
            juce::String draw ("polygon");

            for (auto& p : polygon)
                draw << " " << juce::String (origin.x + p.x * scale - pixelCentreShift, 4)
                     << "," << juce::String (origin.y + p.y * scale - pixelCentreShift, 4);

            args.add ("-draw");
            args.add (draw);
        }

        args.add ("PNG32:" + out.getFullPathName());

        juce::ChildProcess process;

        if (! process.start (args) || ! process.waitForProcessToFinish (20000) || process.getExitCode() != 0)
            return {};

        return juce::ImageFileFormat::loadFrom (out);
    }

    bool lit (const juce::Image& image, int x, int y)
    {
        if (! juce::isPositiveAndBelow (x, image.getWidth()) || ! juce::isPositiveAndBelow (y, image.getHeight()))
            return false;

        const auto c = image.getPixelAt (x, y);
        return c.getRed() >= 128;
    }

    /** Pixels where the two pictures disagree away from the reference's edges (a pixel whose 3 × 3
        neighbourhood in the reference is all lit or all dark). */
    int countInnerDifferences (const juce::Image& drawn, const juce::Image& reference, int& differences)
    {
        int inner = 0;
        differences = 0;

        for (int y = 0; y < reference.getHeight(); ++y)
            for (int x = 0; x < reference.getWidth(); ++x)
            {
                if (lit (drawn, x, y) == lit (reference, x, y))
                    continue;

                ++differences;
                bool anyLit = false, anyDark = false;

                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        (lit (reference, x + dx, y + dy) ? anyLit : anyDark) = true;

                if (! (anyLit && anyDark))
                    ++inner;
            }

        return inner;
    }

    int countLit (const juce::Image& image)
    {
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += lit (image, x, y) ? 1 : 0;

        return n;
    }

    bool hasImageMagick()
    {
        juce::ChildProcess p;
        return p.start ("convert -version") && p.waitForProcessToFinish (10000) && p.getExitCode() == 0;
    }
}

TEST (IndicatorDigit, LightsThePixelsOfTheDesignedPolygonsInEverySizeUprightAndSlanted)
{
    if (! hasImageMagick())
        GTEST_SKIP() << "ImageMagick's convert is not installed";

    const std::vector<int> litSegments[] = { { 0, 1, 2, 3, 4, 5, 6 }, { 1, 2, 4, 5, 6 } };     // '8', '2'
    const juce::juce_wchar chars[] = { '8', '2' };

    for (const float slant : { 0.0f, -5.0f })
    {
        cmn::IndicatorDigit digit;
        digit.createGlyphs (slant);

        for (int size = 1; size <= 4; ++size)
        {
            const auto reference = slanted (size, slant);
            const auto bounds = boundsOf (reference);

            // An area a little larger than the size's own box picks that size at a scale above 1
            // (the next size needs 0.75 of its own height); the largest size may grow freely.
            const float grow = size == 4 ? 2.0f : 1.04f;
            const juce::Rectangle<float> area (3.0f, 2.0f, bounds.getWidth() * grow, bounds.getHeight() * grow);
            const auto fitted = digit.fitToArea (area, false);
            ASSERT_EQ (digit.getStyle(), size);
            const float scale = fitted.getHeight() / bounds.getHeight();
            EXPECT_NEAR (scale, std::min (area.getHeight() / bounds.getHeight(), area.getWidth() / bounds.getWidth()), 1e-4f);

            const int w = (int) std::ceil (area.getRight()) + 4, h = (int) std::ceil (area.getBottom()) + 4;

            for (int c = 0; c < 2; ++c)
            {
                SCOPED_TRACE (juce::String ("size ") + juce::String (size) + " slant " + juce::String (slant)
                              + " char " + juce::String::charToString (chars[c]));

                juce::Image drawn (juce::Image::ARGB, w, h, true);
                {
                    juce::Graphics g (drawn);
                    g.fillAll (juce::Colours::black);
                    EXPECT_EQ (digit.drawChar (g, juce::Colours::white, chars[c], area, 1.0f), area.getWidth());
                }

                std::vector<Polygon> polygons;

                for (int s : litSegments[c])
                    polygons.push_back (reference[(size_t) s]);

                const auto expected = rasteriseWithImageMagick (polygons, area.getTopLeft(), scale, w, h);
                ASSERT_TRUE (expected.isValid());

                int differences = 0;
                EXPECT_EQ (countInnerDifferences (drawn, expected, differences), 0);
                EXPECT_LT (differences, countLit (expected) / 2) << "thin segments of the small sizes are nearly all edge";
                EXPECT_GT (countLit (drawn), 0);
            }
        }
    }
}

TEST (IndicatorDigit, SlantAndFitRules)
{
    cmn::IndicatorDigit digit;
    digit.createGlyphs (90.0f);
    EXPECT_EQ (digit.getStyle(), 4);

    cmn::IndicatorDigit at75;
    at75.createGlyphs (75.0f);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (digit.getGlyph (i).bounds, at75.getGlyph (i).bounds) << "90 degrees acts as 75";

    // A line's box is at least one unit wide and high, so the line-drawn size is 6 × 11.
    EXPECT_EQ (digit.getGlyph (0).bounds, juce::Rectangle<float> (0, 0, 6, 11)) << "the line-drawn size never slants";
    EXPECT_EQ (digit.getGlyph (4).bounds.getX(), 0.0f);

    // An area below 0.75 of the smallest size uses size 0, scaled down.
    cmn::IndicatorDigit upright;
    upright.createGlyphs (0.0f);
    const auto tiny = upright.fitToArea ({ 0, 0, 2, 4 }, false);
    EXPECT_EQ (upright.getStyle(), 0);
    EXPECT_FLOAT_EQ (tiny.getWidth(), 2.0f);
    EXPECT_FLOAT_EQ (tiny.getHeight(), 11.0f / 3.0f);

    juce::Image image (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (image);
    upright.fitToArea ({ 0, 0, 10, 20 }, false);

    for (const juce::juce_wchar c : { 'G', ' ', '+' })
        EXPECT_EQ (upright.drawChar (g, juce::Colours::white, c, { 0, 0, 10, 20 }, 1.0f), 0.0f);

    EXPECT_EQ (countLit (image), 0);
    EXPECT_EQ (cmn::IndicatorDigit::getSegmentMask ('a'), cmn::IndicatorDigit::getSegmentMask ('A'));
}

TEST (IndicatorMaskedDigits, MeasuresATimeReadOutToFitItsBounds)
{
    cmn::IndicatorMaskedDigits readOut ("--:--", 0.3f, -5.0f);
    const auto counts = readOut.countMask();
    EXPECT_EQ (counts.places, 6);
    EXPECT_EQ (counts.digits, 4);
    EXPECT_EQ (counts.separators, 1);

    const auto size = readOut.measure ({ 0, 0, 120, 30 });
    EXPECT_GT (size.getWidth(), 0);
    EXPECT_LE (size.getWidth(), 120);
    EXPECT_LE (size.getHeight(), 31);
    EXPECT_NEAR (readOut.getGap(), readOut.getDigitWidth() * 0.3f, 1e-4f);

    // The total is what the metrics add up to.
    const float total = readOut.getDigitWidth() * 0.3f * 6 + 4 * readOut.getDigitWidth() + readOut.getSeparatorWidth();
    EXPECT_EQ (size.getWidth(), juce::roundToInt (total + 0.5f));

    EXPECT_EQ (readOut.measure ({ 0, 0, 0, 30 }), juce::Rectangle<int>());
}

TEST (IndicatorMaskedDigits, ABadValueLeavesItsPlaceBlankAndTheRestInPlace)
{
    cmn::IndicatorMaskedDigits readOut ("--:--", 0.3f, 0.0f);
    const juce::Rectangle<int> area (0, 0, 120, 30);
    readOut.measure (area);

    const auto render = [&] (std::vector<int> values)
    {
        juce::Image image (juce::Image::ARGB, 120, 30, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        readOut.drawDigits (g, area, juce::Colours::white, values, {});
        return image;
    };

    const auto withBlank = render ({ 1, -1, 3, 4 });
    const auto withEight = render ({ 1, 8, 3, 4 });
    const int x0 = (int) std::floor (readOut.getGap() * 2 + readOut.getDigitWidth());
    const int x1 = (int) std::ceil (x0 + readOut.getDigitWidth() + 1);

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
        {
            if (x >= x0 && x < x1)
                EXPECT_FALSE (lit (withBlank, x, y)) << x << "," << y;
            else
                EXPECT_EQ (lit (withBlank, x, y), lit (withEight, x, y)) << x << "," << y;
        }

    // Fewer values than places: drawing stops at the first place without one.
    const auto twoOnly = render ({ 8, 8 });
    const auto full = render ({ 8, 8, 0, 0 });
    EXPECT_LT (countLit (twoOnly), countLit (full));

    cmn::IndicatorMaskedDigits unmeasured ("--", 0.3f, 0.0f);
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (image);
    unmeasured.drawDigits (g, { 0, 0, 40, 20 }, juce::Colours::white, { 8, 8 }, {});
    EXPECT_EQ (countLit (image), 0);
}
