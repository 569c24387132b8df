// The notation glyphs of GraphicsPainter: every routine here works only through the path
// operations of Painter, so a disabled painter draws none of them.

#include "score/views/painter/GraphicsPainter.h"
#include "score/views/painter/GlyphOutline.h"
#include "score/views/painter/EffectCurveShape.h"
#include "score/model/EffectPointsBase.h"
#include "score/model/PercussionLabels.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        /** The whole number nearest to v, halves away from zero. */
        float roundAway (float v) noexcept
        {
            return std::round (v);
        }

        // The advances of the dynamic letters within a mark, in units.
        constexpr float pAdvance = 6.95f;
        constexpr float fAdvance = 6.62f;
        constexpr float pAfterM = 8.465f;
        constexpr float fAfterM = 7.465f;
        constexpr float mOfMfDrop = 2.0f;

        // The tempo note and the legend figures.
        constexpr float headWidth = 1.33f;
        constexpr float secondHeadOffset = 1.5f;
    }

    void GraphicsPainter::addOutline (const GlyphOutline& outline, float x, float y, float s,
                                      float dx, float dy, float yDirection)
    {
        if (drawingDisabled)
            return;

        const auto sy = s * yDirection;
        auto px = [&] (float a) { return x + (a + dx) * s; };
        auto py = [&] (float b) { return y + (b + dy) * sy; };

        for (int i = 0; i < outline.numSteps; ++i)
        {
            const auto& step = outline.steps[i];
            const auto* v = step.v;

            switch (step.kind)
            {
                case GlyphStep::move:   moveTo (px (v[0]), py (v[1])); break;
                case GlyphStep::line:   lineTo (px (v[0]), py (v[1])); break;
                case GlyphStep::quad:   quadraticTo (px (v[0]), py (v[1]), px (v[2]), py (v[3])); break;
                case GlyphStep::cubic:  cubicTo (px (v[0]), py (v[1]), px (v[2]), py (v[3]), px (v[4]), py (v[5])); break;
                case GlyphStep::close:  closeSubPath(); break;
                case GlyphStep::figure: closeFigure (true); break;
            }
        }
    }

    //==============================================================================
    void GraphicsPainter::drawTrebleClef (int x, int y, float s)   { addOutline (GlyphOutlines::trebleClef, (float) x, (float) y, s); }
    void GraphicsPainter::drawBassClef (int x, int y, float s)     { addOutline (GlyphOutlines::bassClef, (float) x, (float) y, s); }
    void GraphicsPainter::drawTenorClef (int x, int y, float s)    { drawCClef ((float) x, (float) y, s); }
    void GraphicsPainter::drawAltoClef (int x, int y, float s)     { drawCClef ((float) x, (float) y + s, s); }
    void GraphicsPainter::drawCClef (float x, float y, float s)    { addOutline (GlyphOutlines::tenorClef, x, y, s); }
    void GraphicsPainter::drawTabClef (float x, float y, float size) { addOutline (GlyphOutlines::tabClef, x, y, size); }

    void GraphicsPainter::drawPercussionClef (int ix, int iy, float s)
    {
        const auto x = (float) ix, y = (float) iy;

        for (auto left : { 1.0f, 2.25f })
        {
            moveTo (x + left * s, y + 1.0f * s);
            lineTo (x + (left + 0.5f) * s, y + 1.0f * s);
            lineTo (x + (left + 0.5f) * s, y + 3.2f * s);
            lineTo (x + left * s, y + 3.2f * s);
            closeSubPath();
        }
    }

    void GraphicsPainter::drawClef (int clefCode, int x, int y, float s)
    {
        switch (clefCode)
        {
            case 1: drawTrebleClef (x, y, s); break;
            case 2: drawBassClef (x, y, s); break;
            case 3: drawTenorClef (x, y, s); break;
            case 4: drawAltoClef (x, y, s); break;
            case 5: drawPercussionClef (x, y, s); break;
            default: break;
        }
    }

    //==============================================================================
    void GraphicsPainter::drawDynamicPianoPianissimo (float x, float y, float s)
    {
        beginPath (pathFill);
        for (int i = 0; i < 3; ++i)
            addOutline (GlyphOutlines::letterP, x, y, s, (float) i * pAdvance);
        endPath();
    }

    void GraphicsPainter::drawDynamicPianissimo (float x, float y, float s)
    {
        beginPath (pathFill);
        for (int i = 0; i < 2; ++i)
            addOutline (GlyphOutlines::letterP, x, y, s, (float) i * pAdvance);
        endPath();
    }

    void GraphicsPainter::drawDynamicPiano (float x, float y, float s)
    {
        beginPath (pathFill);
        addOutline (GlyphOutlines::letterP, x, y, s);
        endPath();
    }

    void GraphicsPainter::drawDynamicMezzoPiano (float x, float y, float s)
    {
        beginPath (pathFill);
        addOutline (GlyphOutlines::letterM, x, y, s);
        addOutline (GlyphOutlines::letterP, x, y, s, pAfterM);
        endPath();
    }

    void GraphicsPainter::drawDynamicMezzoForte (float x, float y, float s)
    {
        beginPath (pathFill);
        addOutline (GlyphOutlines::letterM, x, y, s, 0.0f, mOfMfDrop);
        addOutline (GlyphOutlines::letterF, x, y, s, fAfterM);
        endPath();
    }

    void GraphicsPainter::drawDynamicForte (float x, float y, float s)
    {
        beginPath (pathFill);
        addOutline (GlyphOutlines::letterF, x, y, s);
        endPath();
    }

    void GraphicsPainter::drawDynamicFortissimo (float x, float y, float s)
    {
        beginPath (pathFill);
        for (int i = 0; i < 2; ++i)
            addOutline (GlyphOutlines::letterF, x, y, s, (float) i * fAdvance);
        endPath();
    }

    void GraphicsPainter::drawDynamicForteFortissimo (float x, float y, float s)
    {
        beginPath (pathFill);
        for (int i = 0; i < 3; ++i)
            addOutline (GlyphOutlines::letterF, x, y, s, (float) i * fAdvance);
        endPath();
    }

    void GraphicsPainter::drawDynamicForVelocity (int velocity, float x, float y, float s)
    {
        switch (velocity)
        {
            case 15:  drawDynamicPianoPianissimo (x, y, s); break;
            case 31:  drawDynamicPianissimo (x, y, s); break;
            case 47:  drawDynamicPiano (x, y, s); break;
            case 63:  drawDynamicMezzoPiano (x, y, s); break;
            case 79:  drawDynamicMezzoForte (x, y, s); break;
            case 95:  drawDynamicForte (x, y, s); break;
            case 111: drawDynamicFortissimo (x, y, s); break;
            case 127: drawDynamicForteFortissimo (x, y, s); break;
            default: break;
        }
    }

    //==============================================================================
    void GraphicsPainter::drawEffectCurve (const std::shared_ptr<EffectPointsBase>& effect,
                                           const juce::Rectangle<float>& area, float u)
    {
        auto* g = getGraphics();

        if (drawingDisabled || g == nullptr || effect == nullptr)
            return;

        const auto shape = EffectCurveShape::make (*effect, area, u, getFontHeight());

        {
            // The labels set fonts of their own on the target: the caller's font comes back after.
            juce::Graphics::ScopedSaveState saved (*g);
            const juce::Font mainFont (shape.labelHeight);
            const juce::Font smallFont (0.75f * shape.labelHeight);

            for (auto& label : shape.labels)
            {
                g->setFont (label.small ? smallFont : mainFont);
                g->drawText (label.text, label.box,
                             label.small ? juce::Justification::centredLeft : juce::Justification::bottomLeft, false);
            }
        }

        // Labels first, so that the line and the arrowheads are painted over them.
        if (shape.hasCurve)
            g->strokePath (shape.curve, juce::PathStrokeType (u, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        if (shape.hasArrows)
            g->fillPath (shape.arrows);
    }

    void GraphicsPainter::fillCrescent (const juce::Point<float>& a, const juce::Point<float>& b, float h)
    {
        const auto mx = a.x + (b.x - a.x) * 0.5f;
        beginPath (pathFill);
        moveTo (a.x, a.y);
        quadraticTo (mx, a.y - h, b.x, b.y);
        quadraticTo (mx, a.y - h * 0.5f, a.x, a.y);
        endPath();
    }

    //==============================================================================
    void GraphicsPainter::drawNatural (float x, float y, float s)  { addOutline (GlyphOutlines::natural, x, y, s); }
    void GraphicsPainter::drawSharp (float x, float y, float s)    { addOutline (GlyphOutlines::sharp, x, y, s); }
    void GraphicsPainter::drawFlat (float x, float y, float s)     { addOutline (GlyphOutlines::flat, x, y, s); }

    void GraphicsPainter::drawNoteHead (float x, float y, float s)
    {
        moveTo (x, y + 0.66f * s);
        cubicTo (x, y + 0.83f * s, x + 0.166f * s, y + 1.0f * s, x + 0.33f * s, y + 1.0f * s);
        cubicTo (x + 0.83f * s, y + 1.0f * s, x + 1.33f * s, y + 0.66f * s, x + 1.33f * s, y + 0.33f * s);
        cubicTo (x + 1.33f * s, y + 0.166f * s, x + 1.16f * s, y, x + 1.0f * s, y);
        cubicTo (x + 0.5f * s, y, x, y + 0.33f * s, x, y + 0.66f * s);
    }

    void GraphicsPainter::drawDiamondNoteHead (float x, float y, float s)
    {
        moveTo (x, y + 0.5f * s);
        lineTo (x + 0.665f * s, y + 1.0f * s);
        lineTo (x + 1.33f * s, y + 0.5f * s);
        lineTo (x + 0.665f * s, y);
        lineTo (x, y + 0.5f * s);
    }

    void GraphicsPainter::drawSolidCrossNoteHead (float x, float y, float s)
    {
        const auto w = 1.25f * s, h = 1.1f * s;
        const float points[][2] = {
            { 0, 0 }, { w / 3, 0 }, { w / 2, 5 * h / 12 }, { 2 * w / 3, 0 }, { w, 0 }, { w, h / 3 },
            { 7 * w / 12, h / 2 }, { w, 2 * h / 3 }, { w, h }, { 2 * w / 3, h }, { w / 2, 7 * h / 12 },
            { w / 3, h }, { 0, h }, { 0, 2 * h / 3 }, { 5 * w / 12, h / 2 }, { 0, h / 3 }, { 0, 0 }
        };

        moveTo (x + points[0][0], y + points[0][1]);

        for (size_t i = 1; i < std::size (points); ++i)
            lineTo (x + points[i][0], y + points[i][1]);
    }

    void GraphicsPainter::drawCrossNoteHead (float x, float y, float w, float h, bool leftAligned, bool circled)
    {
        const auto q = h / 4.0f;
        const auto margin = circled ? q : 0.0f;
        const auto xs = leftAligned ? x + margin : x + w - h - margin;

        moveTo (xs, y);
        lineTo (xs + h, y + h);
        moveTo (xs + h, y);
        lineTo (xs, y + h);

        if (circled)
            addEllipse (xs - q, y - q, h + 2.0f * q, h + 2.0f * q);
    }

    void GraphicsPainter::drawTriangleNoteHead (float x, float y, float w, float h, bool apexUp)
    {
        const auto wide = w + 2.0f, x0 = x - 1.0f, cx = x0 + wide / 2.0f;

        if (apexUp)
        {
            moveTo (cx, y);
            lineTo (x0 + wide, y + h);
            lineTo (x0, y + h);
            lineTo (cx, y);
        }
        else
        {
            moveTo (x0, y);
            lineTo (x0 + wide, y);
            lineTo (cx, y + h);
            lineTo (x0, y);
        }
    }

    void GraphicsPainter::drawPercussionDiamondHead (float x, float y, float w, float h)
    {
        const auto wide = w + 2.0f, x0 = x - 1.0f, cx = x0 + wide / 2.0f;
        moveTo (cx, y);
        lineTo (x0 + wide, y + h / 2.0f);
        lineTo (cx, y + h);
        lineTo (x0, y + h / 2.0f);
        lineTo (cx, y);
    }

    void GraphicsPainter::drawPercussionNoteHead (bool filled, int key, float x, float y, float size, bool leftAligned)
    {
        const auto kind = getPercussionNoteHead (key);
        const auto w = 1.25f * size;
        const auto mode = filled ? (int) pathFill : (int) pathStroke;

        switch (kind)
        {
            case 1:
            case 3:
                beginPath (pathStroke);
                drawCrossNoteHead (x, y, w, size, leftAligned, kind == 3);
                break;
            case 2:
                beginPath (mode);
                drawSolidCrossNoteHead (x, y, size);
                break;
            case 4:
                beginPath (mode);
                drawPercussionDiamondHead (x, y, w, size);
                break;
            case 5:
            case 6:
                beginPath (mode);
                drawTriangleNoteHead (x, y, w, size, kind == 5);
                break;
            default:
                beginPath (mode);
                drawNoteHead (x, y, size);
                break;
        }

        endPath();
    }

    bool getPercussionNoteHeadOffset (float& out, int key, float v, bool flag) noexcept
    {
        switch (getPercussionNoteHead (key))
        {
            case 1: case 3: out = flag ? 1.0f : v - 1.0f; return true;
            case 4:         out = v / 2.0f + (flag ? 1.0f : 0.0f); return true;
            case 5:         out = flag ? v : v - 1.0f; return true;
            case 6:         out = 1.0f; return true;
            default:        return false;
        }
    }

    void GraphicsPainter::drawFlag (float x, float y, int dir, float s)
    {
        addOutline (GlyphOutlines::flag, x, y, s, 0.0f, 0.0f, dir < 0 ? -1.0f : 1.0f);
    }

    void GraphicsPainter::drawWholeRest (float x, float y, float s)        { addOutline (GlyphOutlines::wholeRest, x, y, s); }
    void GraphicsPainter::drawHalfRest (float x, float y, float s)         { addOutline (GlyphOutlines::wholeRest, x, y, s); }
    void GraphicsPainter::drawQuarterRest (float x, float y, float s)      { addOutline (GlyphOutlines::quarterRest, x, y, s); }
    void GraphicsPainter::drawEighthRest (float x, float y, float s)       { addOutline (GlyphOutlines::eighthRest, x, y, s); }
    void GraphicsPainter::drawSixteenthRest (float x, float y, float s)    { addOutline (GlyphOutlines::sixteenthRest, x, y, s); }
    void GraphicsPainter::drawThirtySecondRest (float x, float y, float s) { addOutline (GlyphOutlines::thirtySecondRest, x, y, s); }
    void GraphicsPainter::drawSixtyFourthRest (float x, float y, float s)  { addOutline (GlyphOutlines::sixtyFourthRest, x, y, s); }

    //==============================================================================
    void GraphicsPainter::drawTie (const juce::Point<float>& p1, const juce::Point<float>& p2, float h, bool below)
    {
        const auto mx = p1.x + (p2.x - p1.x) / 2.0f;
        const auto side = below ? -1.0f : 1.0f;
        beginPath (pathFill);
        moveTo (p1.x, p1.y);
        quadraticTo (mx, p1.y - side * h, p2.x, p2.y);
        quadraticTo (mx, p1.y - side * 0.75f * h, p1.x, p1.y);
        endPath();
    }

    void GraphicsPainter::drawNoteParentheses (float x, float y, float s)
    {
        const auto q = s / 4.0f, r = s / 1.5f;
        const auto top = y - s / 8.0f, bottom = y + s + s / 8.0f, mid = y + s / 2.0f;
        const auto x0 = x - r, x1 = x0 + 1.25f * s + 2.2f * r;

        beginPath (pathFill);
        moveTo (x0 + q, top);
        quadraticTo (x0 - q, mid, x0 + q, bottom);
        lineTo (x0 + 2.0f * q, bottom);
        quadraticTo (x0, mid, x0 + 2.0f * q, top);
        lineTo (x0 + q, top);
        moveTo (x1 - q, top);
        quadraticTo (x1 + q, mid, x1 - q, bottom);
        lineTo (x1 - 2.0f * q, bottom);
        quadraticTo (x1, mid, x1 - 2.0f * q, top);
        lineTo (x1 - q, top);
        endPath();
    }

    void GraphicsPainter::drawDot (float x, float y, float s)
    {
        beginPath (pathFill);
        moveTo (x - 1.5f * s, y - 1.5f * s);
        addEllipse (x - 1.5f * s, y - 1.5f * s, 3.0f * s, 3.0f * s);
        endPath();
    }

    void GraphicsPainter::drawStaffBracket (float x, float yTop, float yBottom, float s)
    {
        const auto l = x - 5.0f * s, t = yTop - 14.0f * s, b = yBottom + 12.0f * s;

        beginPath (pathFill);
        moveTo (l, t);
        cubicTo (l + 4 * s, t - 1.2f * s, l + 6 * s, t - 2.4f * s, l + 8 * s, t - 4 * s);
        cubicTo (l + 6 * s, t - 0.6f * s, l + 4 * s, t + 0.6f * s, l + 3 * s, t + 1.8f * s);
        lineTo (l + 3 * s, b - 1.8f * s);
        cubicTo (l + 4 * s, b - 0.6f * s, l + 6 * s, b + 0.6f * s, l + 8 * s, b + 4 * s);
        cubicTo (l + 6 * s, b + 2.4f * s, l + 4 * s, b + 1.2f * s, l, b);
        lineTo (l, t);
        endPath();
    }

    void GraphicsPainter::drawTremoloSlashes (float x, float y, float w, float s, int value)
    {
        beginPath (pathStroke);

        for (int k = 8; k <= value && k > 0; k *= 2)
        {
            moveTo (x + w - 3.0f * s, y + s);
            lineTo (x + w + 4.0f * s, y - s);
            y += 4.0f * s;
        }

        setLineWidth (2.0f * s);
        endPath();
        setLineWidth (s);
    }

    //==============================================================================
    void GraphicsPainter::drawDownstrokeArrow (float x, float y1, float y2, float w)
    {
        const auto top = std::min (y1, y2), bottom = std::max (y1, y2);
        beginPath (pathFill);
        addRectangle (x - w / 2.0f, top + 7.0f * w, w, bottom - top - 7.0f * w);
        moveTo (x - 2.5f * w, top + 7.0f * w);
        lineTo (x, top);
        lineTo (x + 2.5f * w, top + 7.0f * w);
        closeSubPath();
        endPath();
    }

    void GraphicsPainter::drawUpstrokeArrow (float x, float y1, float y2, float w)
    {
        const auto top = std::min (y1, y2), bottom = std::max (y1, y2);
        beginPath (pathFill);
        addRectangle (x - w / 2.0f, top, w, bottom - top - 7.0f * w);
        moveTo (x - 2.5f * w, bottom - 7.0f * w);
        lineTo (x + 2.5f * w, bottom - 7.0f * w);
        lineTo (x, bottom);
        closeSubPath();
        endPath();
    }

    void GraphicsPainter::drawPickUpSymbol (float x, float y, float s)
    {
        beginPath (pathStroke);
        setLineWidth (s);
        moveTo (x - 4.0f * s, y);
        lineTo (x, y + 6.0f * s);
        lineTo (x + 4.0f * s, y);
        endPath();
    }

    void GraphicsPainter::drawPickDownSymbol (float x, float y, float s)
    {
        beginPath (pathFill);
        addRectangle (x - 4.0f * s, y, s, 6.0f * s);
        addRectangle (x + 4.0f * s, y, s, 6.0f * s);
        addRectangle (x - 4.0f * s, y, 8.0f * s, 2.0f * s);
        endPath();
    }

    void GraphicsPainter::fillHead (float x, float y, float s)
    {
        beginPath (pathFill);
        drawNoteHead (x, y, s);
        endPath();
    }

    void GraphicsPainter::drawQuarterNoteSymbol (int ix, int iy, float s)
    {
        const auto x = (float) ix, y = (float) iy;
        fillHead (x, y + 2.5f * s, s);

        beginPath (pathStroke);
        setStrokeStyle (0);
        moveTo (x + headWidth * s, y);
        lineTo (x + headWidth * s, y + 3.5f * s - 0.66f * s);
        endPath();
    }

    void GraphicsPainter::drawEighthPairSymbol (int ix, int iy, float s)
    {
        const auto x = (float) ix, y = (float) iy;
        const auto x1 = x + roundAway (headWidth * s), x2 = x + roundAway ((headWidth + secondHeadOffset) * s);
        const auto yb = y + roundAway (2.5f * s + 0.33f * s);

        fillHead (x, y + 2.5f * s, s);
        beginPath (pathStroke);
        setStrokeStyle (0);
        moveTo (x1, yb);
        lineTo (x1, y);
        lineTo (x2, y);
        lineTo (x2, yb);
        endPath();
        fillHead (x + secondHeadOffset * s, y + 2.5f * s, s);
    }

    void GraphicsPainter::drawSixteenthPairSymbol (int ix, int iy, float s)
    {
        const auto x = (float) ix, y = (float) iy;
        const auto x1 = x + roundAway (headWidth * s), x2 = x + roundAway ((headWidth + secondHeadOffset) * s);
        const auto yb = y + roundAway (2.5f * s + 0.33f * s);
        const auto beam2 = y + roundAway (0.5f * s);

        fillHead (x, y + 2.5f * s, s);
        beginPath (pathStroke);
        setStrokeStyle (0);
        moveTo (x1, yb);
        lineTo (x1, y);
        lineTo (x2, y);
        lineTo (x2, yb);
        moveTo (x1, beam2);
        lineTo (x2, beam2);
        endPath();
        fillHead (x + secondHeadOffset * s, y + 2.5f * s, s);
    }

    void GraphicsPainter::drawEighthTripletFeelSymbol (int ix, int iy, float s)
    {
        const auto x = (float) ix, y = (float) iy;
        const auto x1 = x + roundAway (headWidth * s), x2 = x + roundAway ((headWidth + secondHeadOffset) * s);
        const auto yb = y + roundAway (3.5f * s + 0.33f * s);

        fillHead (x, y + 3.5f * s, s);
        beginPath (pathStroke);
        setStrokeStyle (0);
        moveTo (x1, yb);
        lineTo (x1, y + s);
        endPath();

        fillHead (x + secondHeadOffset * s, y + 3.5f * s, s);
        beginPath (pathStroke);
        setStrokeStyle (0);
        moveTo (x2, yb);
        lineTo (x2, y + s);
        endPath();

        beginPath (pathFill);
        drawFlag (x2, y + 3.3f * s, -1, s);
        endPath();

        drawTripletBracket (x, y, s);
    }

    void GraphicsPainter::drawSixteenthTripletFeelSymbol (int ix, int iy, float s)
    {
        const auto x = (float) ix, y = (float) iy;
        const auto x1 = x + roundAway (headWidth * s), x2 = x + roundAway ((headWidth + secondHeadOffset) * s);
        const auto yb = y + roundAway (3.5f * s + 0.33f * s);
        const auto partialBeam = y + roundAway (1.5f * s);

        fillHead (x, y + 3.5f * s, s);
        beginPath (pathStroke);
        setStrokeStyle (0);
        moveTo (x1, yb);
        lineTo (x1, y + s);
        lineTo (x2, y + s);
        lineTo (x2, yb);
        moveTo (x + roundAway (2.83f * s - 0.55f * s), partialBeam);
        lineTo (x2, partialBeam);
        endPath();
        fillHead (x + secondHeadOffset * s, y + 3.5f * s, s);

        drawTripletBracket (x, y, s);
    }

    void GraphicsPainter::drawTripletBracket (float x, float y, float s)
    {
        const auto middle = (headWidth * s + headWidth * s + secondHeadOffset * s) * 0.5f;
        const auto gap = headWidth * s / 1.75f;
        const auto end = headWidth * s + headWidth * s + secondHeadOffset * s;

        drawVerticalLine (x, y + 0.1f * s, y + 0.8f * s);
        drawHorizontalLine (y + 0.1f * s, x, x + middle - gap);
        drawHorizontalLine (y + 0.1f * s, x + middle + gap, x + end);
        drawVerticalLine (x + end, y + 0.1f * s, y + 0.8f * s);

        beginPath (pathFill);
        addOutline (GlyphOutlines::digitThree, x, y, s);
        endPath();
    }
}
