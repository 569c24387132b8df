#include "GlyphTable.h"

#include "support/GoldenPicture.h"

namespace pvl::test::painter
{
    namespace
    {
        /** A painter that keeps a copy of every path it paints. */
        class RecordingPainter : public GraphicsPainter
        {
        public:
            using GraphicsPainter::GraphicsPainter;

            void endPath() override
            {
                painted.addPath (getCurrentPath());
                GraphicsPainter::endPath();
            }

            juce::Path painted;
        };

        using P = GraphicsPainter;
        #define PVL_GLYPH(name, fn, self, x0, y0, x1, y1, factor, offset) \
            { name, [] (P& p, float x, float y, float s) { p.fn (x, y, s); }, self, x0, y0, x1, y1, factor, offset }
        #define PVL_INT_GLYPH(name, fn, self, x0, y0, x1, y1, factor, offset) \
            { name, [] (P& p, float x, float y, float s) { p.fn ((int) x, (int) y, s); }, self, x0, y0, x1, y1, factor, offset }
    }

    const std::vector<GlyphCase>& glyphCases()
    {
        static const std::vector<GlyphCase> cases =
        {
            PVL_INT_GLYPH ("treble", drawTrebleClef, false, 0, -9.954f, 21.021f, 52.394f, 1.0f, 0.0f),
            PVL_INT_GLYPH ("bass", drawBassClef, false, 0, 1.602f, 21.616f, 26.677f, 1.0f, 0.0f),
            PVL_INT_GLYPH ("tenor", drawTenorClef, false, 0, -4.589f, 20.668f, 25.357f, 1.0f, 0.0f),
            PVL_INT_GLYPH ("alto", drawAltoClef, false, 0, 5.411f, 20.668f, 35.357f, 1.0f, 0.0f),
            PVL_INT_GLYPH ("percussion", drawPercussionClef, false, 10, 10, 27.5f, 32, 1.0f, 0.0f),
            PVL_GLYPH ("tab", drawTabClef, false, 0, 0, 7.272f, 30.0866f, 5.0f / 3.00866f, 0.0f),
            PVL_GLYPH ("ppp", drawDynamicPianoPianissimo, true, 0, 0, 228.5f, 100.33f, 0.1f, 0.0f),
            PVL_GLYPH ("pp", drawDynamicPianissimo, true, 0, 0, 159, 100.33f, 0.1f, 0.0f),
            PVL_GLYPH ("p", drawDynamicPiano, true, 0, 0, 89.5f, 100.33f, 0.1f, 0.0f),
            PVL_GLYPH ("mp", drawDynamicMezzoPiano, true, 0, 0, 174.15f, 100.33f, 0.1f, 0.0f),
            PVL_GLYPH ("mf", drawDynamicMezzoForte, true, 0, 0, 190.85f, 134.96f, 0.1f, 0.0f),
            PVL_GLYPH ("f", drawDynamicForte, true, 0, 0, 116.2f, 134.96f, 0.1f, 0.0f),
            PVL_GLYPH ("ff", drawDynamicFortissimo, true, 0, 0, 182.4f, 134.96f, 0.1f, 0.0f),
            PVL_GLYPH ("fff", drawDynamicForteFortissimo, true, 0, 0, 248.6f, 134.96f, 0.1f, 0.0f),
            PVL_GLYPH ("natural", drawNatural, false, 0, -10, 5, 11.061f, 1.0f, 0.0f),
            PVL_GLYPH ("sharp", drawSharp, false, 0, -8, 6.235f, 8.976f, 1.0f, 0.0f),
            PVL_GLYPH ("flat", drawFlat, false, 0, -12.3f, 6.24f, 5.066f, 1.0f, 0.0f),
            PVL_GLYPH ("head", drawNoteHead, false, 0, 0, 13.3f, 10, 1.0f, -1.0f),
            PVL_GLYPH ("diamond", drawDiamondNoteHead, false, 0, 0, 13.3f, 10, 1.0f, -2.0f),
            PVL_GLYPH ("solidcross", drawSolidCrossNoteHead, false, 0, 0, 12.5f, 11, 1.0f, -2.0f),
            { "flag", [] (P& p, float x, float y, float s) { p.drawFlag (x, y, 1, s); }, false, 0, 0.037f, 9.093f, 22.719f , 1.0f, 0.0f },
            { "flagup", [] (P& p, float x, float y, float s) { p.drawFlag (x, y, -1, s); }, false, 0, -22.719f, 9.093f, -0.037f , 1.0f, 0.0f },
            PVL_GLYPH ("wholerest", drawWholeRest, false, 0, 0, 87.773f, 36.514f, 1.0f / 9.0f, 0.0f),
            PVL_GLYPH ("halfrest", drawHalfRest, false, 0, 0, 87.773f, 36.514f, 1.0f / 9.0f, 0.0f),
            PVL_GLYPH ("quarterrest", drawQuarterRest, false, 0.991f, 0.081f, 63.136f, 168.941f, 1.0f / 9.0f, 0.0f),
            PVL_GLYPH ("eighthrest", drawEighthRest, false, 3.054f, 0.531f, 62.408f, 109.897f, 1.0f / 9.0f, 0.0f),
            PVL_GLYPH ("16threst", drawSixteenthRest, false, 3.054f, 0.531f, 79.656f, 168.981f, 1.0f / 9.0f, 0.0f),
            PVL_GLYPH ("32ndrest", drawThirtySecondRest, false, 3.054f, 0.531f, 92.652f, 228.066f, 1.0f / 9.0f, 0.0f),
            PVL_GLYPH ("64threst", drawSixtyFourthRest, false, 3.054f, 0.531f, 101.159f, 287.15f, 1.0f / 9.0f, 0.0f),
            PVL_GLYPH ("pickdown", drawPickDownSymbol, true, -40, 0, 50, 60, 1.0f / 6.0f, 0.0f),
            PVL_INT_GLYPH ("tempo", drawQuarterNoteSymbol, true, 0, 0, 13.3f, 35, 0.75f, 0.0f),
            PVL_GLYPH ("pickup", drawPickUpSymbol, true, -40, 0, 40, 60, 1.0f / 6.0f, 0.0f),
            { "downstroke", [] (P& p, float x, float y, float s) { p.drawDownstrokeArrow (x + 2.5f * s, y, y + 20 * s, s); }, true, 0, 0, 50, 200, 0.125f, 0.0f },
            { "upstroke", [] (P& p, float x, float y, float s) { p.drawUpstrokeArrow (x + 2.5f * s, y + 20 * s, y, s); }, true, 0, 0, 50, 200, 0.125f, 0.0f },
            { "drumcross", [] (P& p, float x, float y, float s) { p.drawPercussionNoteHead (true, 42, x, y, s, true); }, true, 0, 0, 10, 10, 1.0f, -2.0f },
            { "drumcircled", [] (P& p, float x, float y, float s) { p.drawPercussionNoteHead (true, 46, x, y, s, true); }, true, 0, -2.5f, 15, 12.5f, 1.0f, -2.0f },
            { "drumdiamond", [] (P& p, float x, float y, float s) { p.drawPercussionNoteHead (true, 77, x, y, s, true); }, true, -1, 0, 13.5f, 10, 1.0f, -2.0f },
            { "drumtriangle", [] (P& p, float x, float y, float s) { p.drawPercussionNoteHead (false, 57, x, y, s, true); }, true, -1, 0, 13.5f, 10, 1.0f, -2.0f },
            PVL_INT_GLYPH ("eighths", drawEighthPairSymbol, true, 0, 0, 28.3f, 35, 0.75f, 0.0f),
            PVL_INT_GLYPH ("sixteenths", drawSixteenthPairSymbol, true, 0, 0, 28.3f, 35, 0.75f, 0.0f),
            PVL_INT_GLYPH ("swungeighths", drawEighthTripletFeelSymbol, true, 0, -2.66f, 37.093f, 45, 0.75f, 0.0f),
            PVL_INT_GLYPH ("swungsixteenths", drawSixteenthTripletFeelSymbol, true, 0, -2.66f, 28.3f, 45, 0.75f, 0.0f),
        };

        return cases;
    }

    juce::Path outlineOf (const GlyphCase& glyph, float x, float y, float s)
    {
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        RecordingPainter painter (image);

        if (glyph.selfContained)
        {
            glyph.draw (painter, x, y, s);
            return painter.painted;
        }

        // Filling closes the last outline too: so does the copy that is measured.
        painter.beginPath (pathFill);
        glyph.draw (painter, x, y, s);
        auto path = painter.getCurrentPath();
        path.closeSubPath();
        return path;
    }

    juce::Image glyphSheet (float s, juce::Colour ink, juce::Colour paper)
    {
        // Each glyph gets a cell as large as its box at the unit its callers give it at this staff
        // spacing, plus a margin; cells run in rows.
        const int margin = juce::roundToInt (s);
        const int rowWidth = juce::roundToInt (24.0f * s);
        std::vector<juce::Rectangle<int>> cells;
        int x = margin, y = margin, rowHeight = 0;

        for (auto& g : glyphCases())
        {
            const auto scale = g.unitAt (s) / 10.0f;
            const auto w = juce::roundToInt ((g.x1 - g.x0) * scale) + margin;
            const auto h = juce::roundToInt ((g.y1 - g.y0) * scale) + margin;

            if (x + w > rowWidth)
            {
                x = margin;
                y += rowHeight;
                rowHeight = 0;
            }

            cells.push_back ({ x, y, w, h });
            x += w;
            rowHeight = std::max (rowHeight, h);
        }

        juce::Image image (juce::Image::ARGB, rowWidth, y + rowHeight + margin, false);
        juce::Graphics g (image);
        g.fillAll (paper);
        GraphicsPainter painter (g);
        painter.setColour (ink);
        painter.setFillColour (ink);

        for (size_t i = 0; i < cells.size(); ++i)
        {
            auto& glyph = glyphCases()[i];
            const auto unit = glyph.unitAt (s);
            const auto scale = unit / 10.0f;
            const auto ox = (float) cells[i].getX() - glyph.x0 * scale;
            const auto oy = (float) cells[i].getY() - glyph.y0 * scale;

            if (glyph.selfContained)
            {
                glyph.draw (painter, std::round (ox), std::round (oy), unit);
            }
            else
            {
                painter.beginPath (pathFill);
                glyph.draw (painter, std::round (ox), std::round (oy), unit);
                painter.endPath();
            }
        }

        return image;
    }

    //==============================================================================
    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name)
    {
        return picture::matchesGolden (image, name, { "tests/score/views/painter/golden", "painter-golden-failures" });
    }
}
