#include "GlyphTable.h"
#include "score/model/PercussionLabels.h"

#include <gtest/gtest.h>

using namespace pvl;
using namespace pvl::test::painter;

namespace
{
    /** Keeps every path the painter paints with the mode it was painted in. */
    class PaintRecorder : public GraphicsPainter
    {
    public:
        using GraphicsPainter::GraphicsPainter;

        void endPath() override
        {
            if (! getCurrentPath().isEmpty())
                painted.push_back ({ getPathMode(), getCurrentPath() });
            GraphicsPainter::endPath();
        }

        std::vector<std::pair<int, juce::Path>> painted;
    };

    struct Recorder
    {
        juce::Image image { juce::Image::ARGB, 64, 64, true };
        PaintRecorder painter { image };
    };

    /** The points of a path in order (end points and control points). */
    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator i (path); i.next();)
        {
            switch (i.elementType)
            {
                case juce::Path::Iterator::cubicTo:     points.push_back ({ i.x3, i.y3 }); points.push_back ({ i.x2, i.y2 }); [[fallthrough]];
                case juce::Path::Iterator::quadraticTo: points.push_back ({ i.x2, i.y2 }); [[fallthrough]];
                default:                                points.push_back ({ i.x1, i.y1 }); break;
                case juce::Path::Iterator::closePath:   break;
            }
        }
        return points;
    }

    /** The first sub-path of a path. */
    juce::Path firstSubPath (const juce::Path& path)
    {
        juce::Path first;
        int starts = 0;
        for (juce::Path::Iterator i (path); i.next();)
        {
            if (i.elementType == juce::Path::Iterator::startNewSubPath && ++starts > 1)
                break;
            switch (i.elementType)
            {
                case juce::Path::Iterator::startNewSubPath: first.startNewSubPath (i.x1, i.y1); break;
                case juce::Path::Iterator::lineTo:          first.lineTo (i.x1, i.y1); break;
                case juce::Path::Iterator::quadraticTo:     first.quadraticTo (i.x1, i.y1, i.x2, i.y2); break;
                case juce::Path::Iterator::cubicTo:         first.cubicTo (i.x1, i.y1, i.x2, i.y2, i.x3, i.y3); break;
                default: break;
            }
        }
        return first;
    }

    void expectSamePoints (const std::vector<juce::Point<float>>& a, const std::vector<juce::Point<float>>& b,
                           float tolerance, const char* what)
    {
        ASSERT_EQ (a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_NEAR (a[i].x, b[i].x, tolerance) << what << " point " << i;
            EXPECT_NEAR (a[i].y, b[i].y, tolerance) << what << " point " << i;
        }
    }

    const GlyphCase& glyph (const char* name)
    {
        for (auto& g : glyphCases())
            if (juce::String (g.name) == name)
                return g;
        throw std::runtime_error (name);
    }
}

//==============================================================================
TEST (Glyphs, OutlinesSpanTheirBoxesAtUnitTen)
{
    for (auto& g : glyphCases())
    {
        const auto bounds = outlineOf (g, 0, 0, 10).getBounds();
        EXPECT_NEAR (bounds.getX(), g.x0, 0.05f) << g.name;
        EXPECT_NEAR (bounds.getY(), g.y0, 0.05f) << g.name;
        EXPECT_NEAR (bounds.getRight(), g.x1, 0.05f) << g.name;
        EXPECT_NEAR (bounds.getBottom(), g.y1, 0.05f) << g.name;
    }
}

TEST (Glyphs, HolesStayOpenAndInkIsFilled)
{
    // Points in units of s = 1 from the origin, and whether the non-zero fill covers them.
    struct Case { const char* glyph; float a, b; bool ink; };
    const Case cases[] =
    {
        { "p", 6.2f, 3.0f, false }, { "p", 8.5f, 2.5f, true }, { "p", 1.0f, 9.8f, true }, { "p", 2.4f, 8.0f, true },
        { "treble", 1.24f, 0.01f, false },     // the upper loop
        { "treble", 1.07f, 2.93f, false },     // the large lower loop
        { "treble", 1.64f, 2.93f, false },       // the spiral's eye, on the G line
        { "treble", 0.8f, 4.65f, true },       // the ball of the tail
        { "natural", 0.25f, 0.03f, false }, { "natural", 0.04f, -0.8f, true },
        { "sharp", 0.31f, 0.0f, false },
        { "flat", 0.24f, -0.1f, false }, { "flat", 0.06f, -1.0f, true },
        { "tab", 0.364f, 1.53f, false },       // the counter of A
        { "tab", 0.31f, 2.48f, false }, { "tab", 0.33f, 2.78f, false },   // the counters of B
        { "tab", 0.36f, 0.1f, true },
        { "bass", 2.0f, 0.6f, true }, { "bass", 2.0f, 1.0f, false },      // the dots, either side of the F line
    };

    for (auto& k : cases)
        EXPECT_EQ (outlineOf (glyph (k.glyph), 0, 0, 1).contains (k.a, k.b), k.ink) << k.glyph << " at " << k.a << ", " << k.b;
}

TEST (Glyphs, IdentitiesBetweenRelatedGlyphs)
{
    const float s = 10.0f;

    // The alto clef is the tenor clef one spacing lower.
    expectSamePoints (pointsOf (outlineOf (glyph ("alto"), 3, 7, s)), pointsOf (outlineOf (glyph ("tenor"), 3, 7 + s, s)), 1e-4f, "alto");

    // The half rest is the whole rest.
    EXPECT_EQ (outlineOf (glyph ("halfrest"), 5, 5, s).toString(), outlineOf (glyph ("wholerest"), 5, 5, s).toString());

    // A flag pointing the other way is the mirror image about y, its root on x.
    auto down = pointsOf (outlineOf (glyph ("flag"), 20, 50, s));
    auto up = pointsOf (outlineOf (glyph ("flagup"), 20, 50, s));
    for (auto& p : down)
        p.y = 100.0f - p.y;
    expectSamePoints (up, down, 1e-3f, "flag");
    EXPECT_FLOAT_EQ (outlineOf (glyph ("flag"), 20, 50, s).getBounds().getX(), 20.0f);

    // The m of mf is the m of mp moved down by 2 units.
    auto mp = pointsOf (firstSubPath (outlineOf (glyph ("mp"), 0, 0, s)));
    auto mf = pointsOf (firstSubPath (outlineOf (glyph ("mf"), 0, 0, s)));
    for (auto& p : mp)
        p.y += 2 * s;
    expectSamePoints (mf, mp, 1e-3f, "m of mf");

    // The next p of pp and f of fff are the first moved right by their advance.
    auto pp = outlineOf (glyph ("pp"), 0, 0, s);
    auto p = outlineOf (glyph ("p"), 69.5f, 0, s);
    auto secondP = pointsOf (pp);
    secondP.erase (secondP.begin(), secondP.begin() + (long) (secondP.size() / 2));
    expectSamePoints (secondP, pointsOf (p), 1e-3f, "second p");
}

TEST (Glyphs, LegendFiguresStandOnWholePixels)
{
    struct Case { const char* name; std::function<void (GraphicsPainter&)> draw; juce::Rectangle<float> stems; };
    const Case cases[] =
    {
        { "eighths", [] (GraphicsPainter& p) { p.drawEighthPairSymbol (3, 5, 7); }, { 12, 5, 11, 20 } },
        { "sixteenths", [] (GraphicsPainter& p) { p.drawSixteenthPairSymbol (3, 5, 7); }, { 12, 5, 11, 20 } },
        { "swung sixteenths", [] (GraphicsPainter& p) { p.drawSixteenthTripletFeelSymbol (3, 5, 7); }, { 12, 12, 11, 20 } },
    };

    for (auto& k : cases)
    {
        Recorder r;
        r.painter.setLineWidth (1.5f);
        k.draw (r.painter);

        // The stroked parts: stems, beams.
        juce::Rectangle<float> stroked;
        for (auto& [mode, path] : r.painter.painted)
            if (mode == pathStroke)
                stroked = stroked.isEmpty() ? path.getBounds() : stroked.getUnion (path.getBounds());

        EXPECT_EQ (stroked, k.stems) << k.name;
        EXPECT_EQ (r.painter.getLineWidth(), 1.5f) << k.name << " leaves the line width alone";
    }

    Recorder r;
    r.painter.drawSixteenthTripletFeelSymbol (3, 5, 7);
    const auto& beams = r.painter.painted[1].second;
    EXPECT_TRUE (beams.getBounds().contains (juce::Rectangle<float> (19, 16, 4, 0))) << "the partial beam runs from 19 to 23 at 16";
}

TEST (Glyphs, DrumHeadsByPercussionKey)
{
    struct Case { int key; bool filled; int kind; int mode; };
    const Case cases[] =
    {
        { 35, true, 0, pathFill }, { 38, false, 0, pathStroke },
        { 42, true, 1, pathStroke }, { 46, true, 3, pathStroke },
        { 40, true, 2, pathFill }, { 40, false, 2, pathStroke },
        { 77, true, 4, pathFill }, { 57, false, 5, pathStroke }, { 82, true, 6, pathFill },
    };

    for (auto& k : cases)
    {
        EXPECT_EQ (getPercussionNoteHead (k.key), k.kind) << k.key;
        Recorder r;
        r.painter.drawPercussionNoteHead (k.filled, k.key, 10, 10, 8, true);
        ASSERT_EQ (r.painter.painted.size(), 1u) << k.key;
        EXPECT_EQ (r.painter.painted[0].first, k.mode) << k.key;
    }

    // The circled cross touches the box's left edge; the plain X sits 0.25 h in from the left of a
    // right-aligned box 1.25 h wide.
    Recorder circled;
    circled.painter.beginPath (pathStroke);
    circled.painter.drawCrossNoteHead (10, 10, 10, 8, true, true);
    EXPECT_FLOAT_EQ (circled.painter.getCurrentPath().getBounds().getX(), 10.0f);
    Recorder plain;
    plain.painter.beginPath (pathStroke);
    plain.painter.drawCrossNoteHead (10, 10, 10, 8, false, false);
    EXPECT_FLOAT_EQ (plain.painter.getCurrentPath().getBounds().getX(), 12.0f);

    float out = 42.0f;
    EXPECT_FALSE (getPercussionNoteHeadOffset (out, 40, 3.0f, true));
    EXPECT_EQ (out, 42.0f);
    EXPECT_TRUE (getPercussionNoteHeadOffset (out, 50, 3.0f, true));
    EXPECT_EQ (out, 2.5f);
}

TEST (Glyphs, SymbolsKeepTheirShapeWhicheverWayTheyAreGiven)
{
    Recorder a, b;
    a.painter.drawDownstrokeArrow (20, 10, 50, 2);
    b.painter.drawDownstrokeArrow (20, 50, 10, 2);
    EXPECT_EQ (a.painter.painted[0].second.toString(), b.painter.painted[0].second.toString());
    EXPECT_EQ (a.painter.painted[0].second.getBounds(), juce::Rectangle<float> (15, 10, 10, 40));

    Recorder up;
    up.painter.drawUpstrokeArrow (20, 10, 50, 2);
    EXPECT_TRUE (up.painter.painted[0].second.contains (20, 49.0f)) << "head at the lower end";
    EXPECT_FALSE (up.painter.painted[0].second.contains (17, 12.0f));

    // Tremolo slashes: none below an eighth; the line width ends at s.
    for (auto [value, slashes] : { std::pair { 4, 0 }, { 8, 1 }, { 32, 3 }, { 64, 4 } })
    {
        Recorder r;
        r.painter.drawTremoloSlashes (10, 10, 20, 1.5f, value);
        EXPECT_EQ (r.painter.painted.size(), slashes > 0 ? 1u : 0u) << value;
        if (slashes > 0)
        {
            EXPECT_EQ (r.painter.painted[0].second.getBounds().getHeight(), 3.0f + 6.0f * (float) (slashes - 1)) << value;
        }
        EXPECT_EQ (r.painter.getLineWidth(), 1.5f);
    }

    Recorder pick;
    pick.painter.drawPickUpSymbol (20, 10, 2);
    EXPECT_EQ (pick.painter.getLineWidth(), 2.0f);
    EXPECT_EQ (pick.painter.painted[0].second.getBounds(), juce::Rectangle<float> (12, 10, 16, 12));

    // Crescent and tie: h upwards, negative h (or below) its mirror.
    Recorder arc;
    arc.painter.fillCrescent ({ 0, 10 }, { 20, 10 }, 8);
    arc.painter.fillCrescent ({ 0, 10 }, { 20, 10 }, -8);
    EXPECT_TRUE (arc.painter.painted[0].second.contains (10, 7.0f));
    EXPECT_FALSE (arc.painter.painted[0].second.contains (10, 8.5f));
    EXPECT_TRUE (arc.painter.painted[1].second.contains (10, 13.0f));

    Recorder tie;
    tie.painter.drawTie ({ 0, 10 }, { 20, 10 }, 8, false);
    tie.painter.drawTie ({ 0, 10 }, { 20, 10 }, 8, true);
    auto above = pointsOf (tie.painter.painted[0].second);
    for (auto& p : above)
        p.y = 20.0f - p.y;
    expectSamePoints (pointsOf (tie.painter.painted[1].second), above, 1e-5f, "tie below");
}

TEST (Glyphs, DisabledPainterAddsNothing)
{
    for (auto& g : glyphCases())
    {
        juce::Image image (juce::Image::ARGB, 32, 32, true);
        GraphicsPainter p (image);
        p.setFillColour (juce::Colours::red);
        p.beginPath (pathFill);
        p.setDrawingDisabled (true);
        g.draw (p, 2, 2, 2);
        p.endPath();
        EXPECT_TRUE (p.getCurrentPath().isEmpty()) << g.name;
        p.setDrawingDisabled (false);
        p.endPath();
        EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0) << g.name;
    }
}

TEST (Glyphs, DynamicMarksEmptyThePathFirst)
{
    Recorder r;
    r.painter.beginPath (pathFill);
    r.painter.addRectangle (100, 100, 5, 5);
    r.painter.drawDynamicPiano (0, 0, 1);
    ASSERT_EQ (r.painter.painted.size(), 1u);
    EXPECT_LT (r.painter.painted[0].second.getBounds().getRight(), 10.0f);
    EXPECT_EQ (r.painter.getPathMode(), pathFill);

    Recorder v;
    for (auto velocity : { 15, 31, 47, 63, 79, 95, 111, 127, 0, 64 })
        v.painter.drawDynamicForVelocity (velocity, 0, 0, 1);
    EXPECT_EQ (v.painter.painted.size(), 8u) << "one mark per velocity step, none for other velocities";
}

TEST (Glyphs, ClefCodesAndTheTabColumn)
{
    struct Case { int code; const char* glyph; };
    const Case cases[] = { { 1, "treble" }, { 2, "bass" }, { 3, "tenor" }, { 4, "alto" }, { 5, "percussion" }, { 0, nullptr }, { 9, nullptr } };

    for (auto& k : cases)
    {
        Recorder r;
        r.painter.beginPath (pathFill);
        r.painter.drawClef (k.code, 4, 6, 8);
        auto drawn = r.painter.getCurrentPath();
        drawn.closeSubPath();
        EXPECT_EQ (drawn.toString(), k.glyph != nullptr ? outlineOf (glyph (k.glyph), 4, 6, 8).toString() : juce::String())
            << "clef code " << k.code;
    }

    // The percussion clef's bars: s/2 wide, 3s/4 apart, from y + s to y + 3.2 s.
    const auto bars = outlineOf (glyph ("percussion"), 0, 0, 8);
    EXPECT_TRUE (bars.contains (10, 20));
    EXPECT_FALSE (bars.contains (14, 20));
    EXPECT_TRUE (bars.contains (20, 20));
    EXPECT_FALSE (bars.contains (10, 26));

    // Six strings 8 px apart: the letters fill the 40 px from the first to the last string.
    const auto tab = outlineOf (glyph ("tab"), 3, 10, 40.0f / 3.00866f).getBounds();
    EXPECT_NEAR (tab.getY(), 10.0f, 1e-3f);
    EXPECT_NEAR (tab.getBottom(), 50.0f, 1e-3f);
}
