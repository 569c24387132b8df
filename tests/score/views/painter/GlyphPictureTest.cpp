#include "GlyphTable.h"

#include <gtest/gtest.h>
#include <utility>

using namespace pvl;
using namespace pvl::test::painter;

namespace
{
    /** The score's ink and paper in the light and in the dark theme. */
    struct ScoreColours { const char* theme; juce::Colour ink, paper; };
    const ScoreColours themes[] = { { "light", juce::Colour (0xff000000), juce::Colour (0xffffffff) },
                                    { "dark", juce::Colour (0xffdcdcdc), juce::Colour (0xff2b2b2b) } };

    /** The outline as SVG path data. */
    juce::String toSvgPathData (const juce::Path& path)
    {
        juce::String d;
        auto n = [] (float v) { return juce::String (v, 4) + " "; };

        for (juce::Path::Iterator i (path); i.next();)
        {
            using I = juce::Path::Iterator;
            switch (i.elementType)
            {
                case I::startNewSubPath: d << "M" << n (i.x1) << n (i.y1); break;
                case I::lineTo:          d << "L" << n (i.x1) << n (i.y1); break;
                case I::quadraticTo:     d << "Q" << n (i.x1) << n (i.y1) << n (i.x2) << n (i.y2); break;
                case I::cubicTo:         d << "C" << n (i.x1) << n (i.y1) << n (i.x2) << n (i.y2) << n (i.x3) << n (i.y3); break;
                case I::closePath:       d << "Z "; break;
            }
        }

        return d;
    }

    /** Grey level of a pixel of a black-on-white picture: 0 ink, 255 paper. */
    int grey (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getBrightness() * 255.0f;
    }
}

TEST (GlyphPictures, EveryGlyphAtTwoSpacingsInBothThemes)
{
    for (auto& colours : themes)
        for (auto spacing : { 8.0f, 16.0f })
            EXPECT_TRUE (matchesGolden (glyphSheet (spacing, colours.ink, colours.paper),
                                        juce::String ("glyphs_") + colours.theme + "_" + juce::String ((int) spacing)));
}

TEST (GlyphPictures, OutlinesRasteriseAlikeElsewhere)
{
    // Each outline is written as SVG path data and rasterised by an independent renderer: the two
    // pictures may differ only on edge pixels, so winding, holes and curve segments agree.
    const auto rsvg = juce::File ("/usr/bin/rsvg-convert");
    ASSERT_TRUE (rsvg.existsAsFile()) << "rsvg-convert (librsvg2-bin) is installed by scripts/deps.sh";

    const auto folder = juce::File::createTempFile ("painter-svg");
    folder.createDirectory();

    for (auto& glyph : glyphCases())
    {
        const float s = 10.0f, margin = 4.0f;
        const auto path = outlineOf (glyph, margin - glyph.x0, margin - glyph.y0, s);
        const int w = (int) std::ceil (glyph.x1 - glyph.x0 + 2 * margin);
        const int h = (int) std::ceil (glyph.y1 - glyph.y0 + 2 * margin);

        // Figures with stroked parts (stems, beams, the V, hollow heads) are not outlines.
        if (juce::StringArray { "tempo", "pickup", "drumcross", "drumcircled", "drumtriangle", "eighths", "sixteenths",
                                "swungeighths", "swungsixteenths" }.contains (glyph.name))
            continue;

        const auto svgFile = folder.getChildFile (juce::String (glyph.name) + ".svg");
        const auto pngFile = folder.getChildFile (juce::String (glyph.name) + ".png");
        svgFile.replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (w) + "\" height=\""
                                 + juce::String (h) + "\"><rect width=\"100%\" height=\"100%\" fill=\"white\"/><path fill=\"black\""
                                 " fill-rule=\"nonzero\" d=\"" + toSvgPathData (path) + "\"/></svg>");

        juce::ChildProcess process;
        ASSERT_TRUE (process.start (juce::StringArray { rsvg.getFullPathName(), "-o", pngFile.getFullPathName(),
                                                        svgFile.getFullPathName() }));
        process.waitForProcessToFinish (20000);
        const auto theirs = juce::ImageFileFormat::loadFrom (pngFile);
        ASSERT_TRUE (theirs.isValid()) << glyph.name;
        ASSERT_EQ (theirs.getWidth(), w);

        juce::Image ours (juce::Image::ARGB, w, h, false);
        {
            juce::Graphics g (ours);
            g.fillAll (juce::Colours::white);
            g.setColour (juce::Colours::black);
            g.fillPath (path);
        }

        // A pixel that is solid ink in one picture and bare paper in the other, away from any
        // partly covered pixel, is a real difference.
        auto isEdge = [&] (int x, int y)
        {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int px = juce::jlimit (0, w - 1, x + dx), py = juce::jlimit (0, h - 1, y + dy);
                    for (auto* image : { &std::as_const (ours), &theirs })
                    {
                        const auto v = grey (*image, px, py);
                        if (v > 20 && v < 235)
                            return true;
                    }
                }
            return false;
        };

        int differing = 0, inked = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                inked += grey (ours, x, y) < 128 ? 1 : 0;
                if (std::abs (grey (ours, x, y) - grey (theirs, x, y)) > 128 && ! isEdge (x, y))
                    ++differing;
            }

        EXPECT_GT (inked, 0) << glyph.name;
        EXPECT_EQ (differing, 0) << glyph.name;
    }

    folder.deleteRecursively();
}
