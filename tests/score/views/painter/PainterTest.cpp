#include "score/views/painter/GraphicsPainter.h"
#include "score/views/painter/GraphicImageImpl.h"

#include <gtest/gtest.h>

using namespace pvl;

namespace
{
    const juce::Colour red (0xffff0000), green (0xff00ff00), blue (0xff0000ff), black (0xff000000), white (0xffffffff);

    /** A transparent picture with a context on it. */
    struct Canvas
    {
        explicit Canvas (int w = 40, int h = 40) : image (juce::Image::ARGB, w, h, true), g (image) {}

        juce::Colour at (int x, int y) const        { return image.getPixelAt (x, y); }

        bool isBlank() const
        {
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getAlpha() != 0)
                        return false;
            return true;
        }

        juce::Image image;
        juce::Graphics g;
    };

    /** Keeps the rectangle lists the painter fills. */
    class BandRecorder : public GraphicsPainter
    {
    public:
        using GraphicsPainter::GraphicsPainter;

        void fillRectList (const juce::RectangleList<float>& list) override
        {
            for (auto& r : list)
                bands.push_back (r);
            GraphicsPainter::fillRectList (list);
        }

        std::vector<juce::Rectangle<float>> bands;
    };

    int countCubics (const juce::Path& path)
    {
        int cubics = 0;
        for (juce::Path::Iterator i (path); i.next();)
            cubics += i.elementType == juce::Path::Iterator::cubicTo ? 1 : 0;
        return cubics;
    }
}

//==============================================================================
TEST (Painter, ColoursComeBackAfterOperationsThatPaintInAnotherColour)
{
    Canvas c;
    c.g.setColour (red);
    GraphicsPainter p (c.g);
    p.setLineWidth (2.0f);

    p.drawLine (0, 1, 40, 1);
    EXPECT_EQ (c.at (5, 1), red) << "a fresh painter draws in the context's colour";

    p.setColour (black);
    p.drawLine (0, 5, 40, 5);
    EXPECT_EQ (c.at (5, 5), black);

    p.fillRect (0, 10, 40, 4, green);
    EXPECT_EQ (c.at (5, 11), green);
    p.drawLine (0, 20, 40, 20);
    EXPECT_EQ (c.at (5, 20), black) << "fillRect puts the current colour back";

    p.setFillColour (blue);
    p.fillEllipse (20, 24, 10, 10);
    p.drawLine (0, 36, 10, 36);
    EXPECT_EQ (c.at (25, 29), blue);
    EXPECT_EQ (c.at (5, 36), black);

    // fillAll leaves its colour on the target: lines take it until setColour.
    p.fillAll (green);
    c.image.clear (c.image.getBounds());
    p.drawLine (0, 30, 40, 30);
    EXPECT_EQ (c.at (5, 30), green);
    p.setColour (black);
    p.drawLine (0, 34, 40, 34);
    EXPECT_EQ (c.at (5, 34), black);
}

TEST (Painter, EndPathFillsThenStrokesAndKeepsTheMode)
{
    Canvas c;
    GraphicsPainter p (c.g);
    p.setColour (red);
    p.setFillColour (blue);
    p.setLineWidth (2.0f);

    p.beginPath (pathFill | pathStroke);
    p.moveTo (10, 10);
    p.lineTo (30, 10);
    p.lineTo (30, 30);
    p.lineTo (10, 30);
    p.closeSubPath();
    p.endPath();

    EXPECT_EQ (c.at (20, 20), blue) << "inside: fill colour";
    EXPECT_EQ (c.at (20, 10), red) << "on the edge: the stroke is painted over the fill";
    EXPECT_TRUE (p.getCurrentPath().isEmpty());
    EXPECT_EQ (p.getPathMode(), pathFill | pathStroke);

    c.g.fillRect (0, 36, 4, 4);
    EXPECT_EQ (c.at (1, 37), red) << "the target's colour is the current colour afterwards";
}

TEST (Painter, OpenOutlinesFillAsIfClosedAndStrokeOpen)
{
    // A thin sliver left open at its start: the closing edge must still bound the fill.
    Canvas c;
    GraphicsPainter p (c.g);
    p.setFillColour (blue);
    p.beginPath (pathFill);
    p.moveTo (5, 10);
    p.lineTo (20, 5);
    p.lineTo (20, 15);
    p.moveTo (25, 5);
    p.lineTo (35, 5);
    p.lineTo (35, 15);
    p.endPath();

    EXPECT_EQ (c.at (18, 10), blue);
    EXPECT_EQ (c.at (22, 10).getAlpha(), 0) << "no fill runs on past an open outline";
    EXPECT_EQ (c.at (38, 12).getAlpha(), 0);

    Canvas d;
    GraphicsPainter q (d.g);
    q.setColour (red);
    q.setFillColour (blue);
    q.beginPath (pathFill | pathStroke);
    q.moveTo (5, 5);
    q.lineTo (35, 5);
    q.lineTo (35, 35);
    q.endPath();
    EXPECT_EQ (d.at (25, 15), blue);
    EXPECT_EQ (d.at (20, 20).getAlpha() < 255 && d.at (20, 20) != red, true) << "the open side is not stroked";
}

TEST (Painter, ColoursSetWhileDisabledAreLost)
{
    Canvas c;
    GraphicsPainter p (c.g);
    p.setLineWidth (2.0f);
    p.setColour (black);
    p.setDrawingDisabled (true);
    p.setColour (red);
    p.setFillColour (red);
    p.setDrawingDisabled (false);

    p.drawLine (0, 5, 40, 5);
    EXPECT_EQ (c.at (5, 5), black);
    EXPECT_EQ (p.getFillColour(), white);
}

TEST (Painter, DisabledPainterDrawsNothingButMeasures)
{
    Canvas c;
    GraphicsPainter p (c.g);
    p.setDrawingDisabled (true);
    p.setLineWidth (3.0f);
    p.setFont (juce::Font (14.0f));

    p.fillRect (0, 0, 10, 10, red);
    p.fillRect (0, 0, 10, 10);
    p.drawFrame (0, 0, 20, 20, 2, red);
    p.fillEllipse (0, 0, 10, 10);
    p.drawLine (0, 0, 30, 30);
    p.drawText ("Hi", 2, 2, false);
    p.drawHorizontalLine (5, 0, 30);
    p.drawVerticalLine (5, 0, 30);
    p.beginPath (pathFill | pathStroke);
    p.addRectangle (0, 0, 20, 20);
    p.addArc (0, 0, 20, 20, 0, 360);
    p.endPath();
    p.drawImage (p.createImage (4, 4, red, false), 1, 1);

    EXPECT_TRUE (c.isBlank());
    EXPECT_EQ (p.getLineWidth(), 3.0f);
    EXPECT_EQ (p.getFontHeight(), 14.0f);
    EXPECT_GT (p.getStringWidth ("Hello"), 0.0f);

    p.fillAll (red);
    EXPECT_EQ (c.at (3, 3), red) << "fillAll works while disabled";
}

TEST (Painter, MeasuringPainterMeasuresLikeADrawingPainter)
{
    GraphicsPainter measuring;
    Canvas c;
    GraphicsPainter drawing (c.g);

    EXPECT_TRUE (measuring.isDrawingDisabled());
    EXPECT_FALSE (measuring.isReleased());
    EXPECT_EQ (measuring.getFontHeight(), drawing.getFontHeight()) << "both start with the default font";

    const juce::Font font (17.0f, juce::Font::bold);
    measuring.setFont (font);
    drawing.setFont (font);

    for (auto text : { "", "A", "1/2", "Quendra Sarn", "ppp mf" })
        EXPECT_EQ (measuring.getStringWidth (text), drawing.getStringWidth (text)) << text;

    EXPECT_EQ (measuring.getFontAscent(), drawing.getFontAscent());
    EXPECT_EQ (measuring.getFontDescent(), drawing.getFontHeight() - drawing.getFontAscent());
    EXPECT_EQ (drawing.getStringWidth ("Quendra Sarn"), std::ceil (font.getStringWidthFloat ("Quendra Sarn")));
}

TEST (Painter, FrameBandsNeverOverlapOrLeaveTheRectangle)
{
    struct Case { float x, y, w, h, t; std::vector<juce::Rectangle<float>> bands; };
    const Case cases[] =
    {
        { 0, 0, 10, 4, 3, { { 0, 0, 10, 3 }, { 0, 3, 10, 1 } } },
        { 0, 0, 10, 2, 5, { { 0, 0, 10, 2 } } },
        { 1, 2, 10, 10, 2, { { 1, 2, 10, 2 }, { 1, 10, 10, 2 }, { 1, 4, 2, 6 }, { 9, 4, 2, 6 } } },
        { 0, 0, 3, 10, 2, { { 0, 0, 3, 2 }, { 0, 8, 3, 2 }, { 0, 2, 2, 6 }, { 2, 2, 1, 6 } } },
        { 0, 0, 10, 10, 0, {} },
        { 0, 0, 0, 10, 1, {} },
        { 0, 0, 10, -1, 1, {} },
    };

    for (auto& k : cases)
    {
        Canvas c;
        BandRecorder p (c.g);
        p.drawFrame (k.x, k.y, k.w, k.h, k.t, red);
        EXPECT_EQ (p.bands, k.bands) << k.w << "x" << k.h << " t " << k.t;
    }
}

TEST (Painter, SetScaleComposesWithTheTransformInForce)
{
    struct Case { std::vector<std::pair<float, float>> scales; int expected; };
    const Case cases[] =
    {
        { { { 2, 2 } }, 2 },
        { { { 2, 2 }, { 2, 2 } }, 2 },      // the same scale again changes nothing
        { { { 2, 2 }, { 1, 1 } }, 2 },      // (1, 1) adds scale 1: the 2 stays
        { { { 2, 2 }, { 1.5f, 1.5f } }, 3 },
    };

    for (auto& k : cases)
    {
        Canvas c;
        GraphicsPainter p (c.g);

        for (auto [sx, sy] : k.scales)
            p.setScale (sx, sy);

        p.fillRect (1, 1, 1, 1, red);
        EXPECT_EQ (c.at (k.expected, k.expected), red);
        EXPECT_EQ (c.at (2 * k.expected, 2 * k.expected).getAlpha(), 0);
    }
}

TEST (Painter, LinesAndBandsNeedTheirEndBeyondTheirStart)
{
    Canvas c;
    GraphicsPainter p (c.g);
    p.setColour (red);
    p.drawHorizontalLine (5, 5, 5);
    p.drawHorizontalLine (5, 9, 5);
    p.drawVerticalLine (5, 5, 5);
    EXPECT_TRUE (c.isBlank());

    p.setLineWidth (2);
    p.drawHorizontalLine (10, 5, 15);
    p.drawVerticalLine (30, 20, 30);
    EXPECT_EQ (c.at (5, 11), red);
    EXPECT_EQ (c.at (15, 11).getAlpha(), 0);
    EXPECT_EQ (c.at (31, 29), red);
    EXPECT_EQ (c.at (32, 25).getAlpha(), 0);
}

TEST (Painter, TextBoxHasItsTopLeftCornerAtThePosition)
{
    Canvas c (80, 40);
    GraphicsPainter p (c.g);
    p.setFont (juce::Font (12.0f));
    p.setFillColour (blue);
    p.setColour (juce::Colours::transparentBlack);
    p.drawText ("Wide", 10.0f, 5.0f, false);

    const auto w = (int) p.getStringWidth ("Wide");
    const auto h = (int) p.getFontHeight();
    EXPECT_EQ (c.at (10, 5), blue);
    EXPECT_EQ (c.at (10 + w - 1, 5 + h - 1), blue);
    EXPECT_EQ (c.at (10 + w, 5).getAlpha(), 0);
    EXPECT_EQ (c.at (10, 5 + h).getAlpha(), 0);
    EXPECT_EQ (c.at (9, 5).getAlpha(), 0);

    Canvas t (80, 40);
    GraphicsPainter q (t.g);
    q.setColour (black);
    q.drawText ("I", 10.7f, 5.2f);
    int left = 80;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (t.at (x, y).getAlpha() != 0)
                left = std::min (left, x);
    EXPECT_GE (left, 10) << "the text starts at the whole-pixel part of x";
    EXPECT_LT (left, 14);
}

TEST (Painter, ArcsCutIntoQuarterTurnsOnTheExactEllipse)
{
    struct Case { float start, sweep; int cubics; };
    const Case cases[] =
    {
        { 0, 90, 1 }, { 0, 91, 2 }, { 0, 270, 3 }, { 0, 360, 4 }, { 45, 200, 3 },
        { 0, 720, 4 },      // longer sweeps are one turn
        { 0, 0, 0 }, { 30, -40, 0 },
    };

    for (auto& k : cases)
    {
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        GraphicsPainter p (image);
        p.beginPath (pathStroke);
        p.moveTo (0, 0);
        p.lineTo (1, 1);
        const auto before = p.getCurrentPath();
        p.addArc (10, 20, 60, 40, k.start, k.sweep);
        const auto& path = p.getCurrentPath();

        EXPECT_EQ (countCubics (path), k.cubics) << k.start << " + " << k.sweep;

        if (k.cubics == 0)
        {
            EXPECT_EQ (path.toString(), before.toString());
            continue;
        }

        // A new sub-path at the start angle, and every curve point on the ellipse.
        juce::Point<float> last;
        bool first = true;
        float worst = 0;
        for (juce::Path::Iterator i (path); i.next();)
        {
            if (i.elementType == juce::Path::Iterator::startNewSubPath && ! first)
            {
                const auto a = juce::degreesToRadians (k.start);
                EXPECT_NEAR (i.x1, 40 + 30 * std::cos (a), 1e-4);
                EXPECT_NEAR (i.y1, 40 + 20 * std::sin (a), 1e-4);
                last = { i.x1, i.y1 };
            }
            else if (i.elementType == juce::Path::Iterator::cubicTo)
            {
                const juce::Point<float> p0 = last, p1 (i.x1, i.y1), p2 (i.x2, i.y2), p3 (i.x3, i.y3);
                for (float t = 0; t <= 1.0f; t += 0.05f)
                {
                    const auto u = 1 - t;
                    const auto q = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
                    const auto r = std::hypot ((q.x - 40) / 30, (q.y - 40) / 20);
                    worst = std::max (worst, std::abs (r - 1));
                }
                last = p3;
            }
            first = false;
        }
        EXPECT_LT (worst, 3e-4f) << k.start << " + " << k.sweep;

        const auto end = juce::degreesToRadians (k.start + std::min (k.sweep, 360.0f));
        EXPECT_NEAR (last.x, 40 + 30 * std::cos (end), 1e-3);
        EXPECT_NEAR (last.y, 40 + 20 * std::sin (end), 1e-3);
    }
}

TEST (Painter, ImagesAreClearedToTheirColourAndDrawnBack)
{
    GraphicResourceFactoryImpl factory;
    auto transparent = factory.createImage (4, 4, red, true);
    auto opaque = factory.createImage (4, 4, red, false);
    auto& ti = dynamic_cast<GraphicImageImpl&> (*transparent).getImage();
    auto& oi = dynamic_cast<GraphicImageImpl&> (*opaque).getImage();

    EXPECT_EQ (transparent->getWidth(), 4);
    EXPECT_EQ (ti.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (oi.getFormat(), juce::Image::RGB);
    EXPECT_EQ (ti.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (oi.getPixelAt (2, 2), red);
    EXPECT_FALSE (opaque->isReleased());
    EXPECT_EQ (factory.createImage (0, 5, red, true)->getWidth(), 0);

    // A painter of the image draws into its shared pixels.
    {
        auto painter = transparent->createPainter();
        painter->fillRect (0, 0, 2, 2, blue);
    }
    EXPECT_EQ (ti.getPixelAt (1, 1), blue);

    Canvas c;
    GraphicsPainter p (c.g);
    p.drawImage (opaque, 10, 10);
    p.drawImage (opaque, 0, 0, 2, 2, 20, 20, 8, 8);
    p.drawImage (transparent, 30.0f, 30.0f, false);
    p.drawImage (std::shared_ptr<GraphicImage>(), 0, 0);
    EXPECT_EQ (c.at (13, 13), red);
    EXPECT_EQ (c.at (14, 14).getAlpha(), 0);
    EXPECT_EQ (c.at (27, 27), red) << "the source corner stretched to 8 x 8";
    EXPECT_EQ (c.at (31, 31), blue);
    EXPECT_EQ (c.at (0, 0).getAlpha(), 0);
}

TEST (Painter, ReleaseGivesUpTheContext)
{
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    GraphicsPainter p (image);
    EXPECT_NE (p.getGraphics(), nullptr);
    p.release();
    EXPECT_TRUE (p.isReleased());
    EXPECT_EQ (p.getGraphics(), nullptr);
    p.fillAll (red);
    p.setScale (2, 2);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (p.getLineWidth(), 1.0f);

    // Without a target (released, or over an empty image) drawing is a no-op, not a crash.
    GraphicResourceFactoryImpl factory;
    auto empty = factory.createImage (0, 0, red, true)->createPainter();
    for (auto* q : { static_cast<Painter*> (&p), empty.get() })
    {
        q->setColour (red);
        q->fillRect (0, 0, 4, 4);
        q->drawFrame (0, 0, 4, 4, 1, red);
        q->drawLine (0, 0, 4, 4);
        q->drawText ("x", 0, 0, false);
        q->drawHorizontalLine (1, 0, 4);
        q->beginPath (pathFill | pathStroke);
        q->addRectangle (0, 0, 4, 4);
        q->endPath();
        EXPECT_GT (q->getStringWidth ("abc"), 0.0f);
    }
}

TEST (Painter, LayoutNamesReachTheSameOperations)
{
    Canvas c;
    BandRecorder p (c.g);
    Painter& painter = p;
    painter.setMeasureOnly (true);
    EXPECT_TRUE (p.isDrawingDisabled());
    painter.setMeasureOnly (false);
    painter.drawRect (0, 0, 10, 4, 3, red);
    EXPECT_EQ (p.bands.size(), 2u);
    EXPECT_EQ (painter.getTextWidth ("abc"), painter.getStringWidth ("abc"));
    painter.setFillColour (blue);
    painter.fillRectWithFillColour (20, 20, 4, 4);
    EXPECT_EQ (c.at (21, 21), blue);
}
