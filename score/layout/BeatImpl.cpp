#include "score/layout/BeatImpl.h"
#include "score/layout/ChordImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/LayoutController.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/NoteImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/layout/VoiceImpl.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/ScoreText.h"
#include "score/model/Stroke.h"
#include "score/model/TimeSignature.h"
#include "score/views/painter/GraphicsPainter.h"
#include <cmath>

namespace pvl
{
    BeatImpl::BeatImpl (std::shared_ptr<Voice> voice)
        : Beat (std::move (voice))
    {
    }

    BeatImpl::~BeatImpl() = default;

    void BeatImpl::removeChord()
    {
        if (auto* chord = dynamic_cast<ChordImpl*> (getChord().get()))
            if (! chord->isImageReleased())
                chord->releaseImage();

        Beat::removeChord();
    }

    void BeatImpl::resetLanes (const LayoutBase& layout)
    {
        lanes.setMode ((layout.showsNotation() ? 1 : 0) | (layout.showsTablature() ? 2 : 0));
        lanes.clearHeights();
    }

    int BeatImpl::computeLaneHeights (const LayoutBase& layout)
    {
        const auto flags = getAnnotationFlags();
        const auto h = layout.px ((float) layout.getStyleValue (16));

        for (int lane = 0; lane < SpacingBeat::numLanes; ++lane)
            if ((flags & (0x8u << lane)) != 0)
                lanes.growRow (lane, h);

        return lanes.getTotalHeight();
    }

    int BeatImpl::getAccentLaneHeight (const LayoutBase& layout) const
    {
        return (getAnnotationFlags() & 0x6) != 0 ? layout.px ((float) layout.getStyleValue (15)) : 0;
    }

    void BeatImpl::resetNoteRange()
    {
        highestNote = lowestNote = nullptr;
        stringSet.clear();
        ensureStringSet();
    }

    void BeatImpl::ensureStringSet()
    {
        if (! stringSet.empty())
            return;

        auto* measure = getMeasure();
        auto* track = measure != nullptr ? dynamic_cast<ScoreTrack*> (measure->getTrack()) : nullptr;
        stringSet.assign ((size_t) (track != nullptr ? track->getNumStrings() : 0), false);
    }

    void BeatImpl::addNoteToRange (Note& note)
    {
        const auto v = note.getValue();
        if (highestNote == nullptr || highestNote->getValue() < v)
            highestNote = &note;
        if (lowestNote == nullptr || v < lowestNote->getValue())
            lowestNote = &note;

        const auto bit = note.getString() - 1;
        if (bit >= 0 && bit < (int) stringSet.size())
            stringSet[(size_t) bit] = true;
    }

    MeasureImpl* BeatImpl::getMeasureImpl() const noexcept
    {
        return dynamic_cast<MeasureImpl*> (getMeasure());
    }

    int BeatImpl::getRowTop (int row) const noexcept
    {
        auto* measure = getMeasureImpl();
        return measure != nullptr ? measure->getRowTop (row) : 0;
    }

    int BeatImpl::getStretchShare() const
    {
        auto* measure = getMeasureImpl();
        return measure != nullptr ? measure->getBeatX (*this) : 0;
    }

    bool BeatImpl::isCaretBeat (LayoutBase& layout) const
    {
        return layout.getController().isCaretBeat (*this);
    }

    void BeatImpl::paint (LayoutBase& layout, Painter& painter, int px0, int py0)
    {
        auto* measure = getMeasureImpl();
        auto* voice = dynamic_cast<VoiceImpl*> (getVoice());
        if (measure == nullptr || voice == nullptr)
            return;

        const auto s = layout.getScale();
        auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);

        if (layout.showsNotation() && voice->hasSoundingNotes())
            paintLedgerLines (layout, painter, px0, py0);

        voice->paint (layout, painter, px0, py0);

        const auto share = getStretchShare();
        paintAccents (layout, painter, px0, py0, share);
        paintEffectLanes (layout, painter, px0, py0, share);

        if (auto* chord = dynamic_cast<ChordImpl*> (getChord().get()))
            chord->paintAt (layout, painter, px0, py0);

        auto* track = measure->getScoreTrack();
        const auto direction = getStroke().getDirection();

        if (direction != 0 && glyphs != nullptr && track != nullptr)
        {
            const auto ink = layout.getResources().getColour (7);
            painter.setColour (ink);
            painter.setFillColour (ink);
            const auto ax = (float) (px0 + x + share) - 5.0f * s - 2.0f;
            float y1 = 0, y2 = 0;
            bool drawIt = true;

            if (layout.showsTablature())
            {
                const auto u = (float) (py0 + getRowTop (SpacingTrack::tab));
                const auto t = (float) layout.px ((float) layout.tabLineSpacing);
                y1 = u + t / 2;
                y2 = u + (float) track->getTablatureHeight() - t / 2;
            }
            else if (layout.showsNotation())
            {
                const auto u = (float) (py0 + getRowTop (SpacingTrack::staff));
                const auto l = (float) layout.px ((float) layout.staffLineSpacing);
                y1 = u + l / 2;
                y2 = u + (float) track->getNotationHeight() - l / 2;
            }
            else
            {
                drawIt = false;
            }

            if (drawIt)
            {
                if (direction == 1)
                    glyphs->drawStrokeArrowDown (ax, y1, y2, s);
                else if (direction == -1)
                    glyphs->drawStrokeArrowUp (ax, y1, y2, s);
            }
        }

        if (getPickStroke() != 0 && layout.showsTablature() && glyphs != nullptr)
        {
            const auto ink = layout.getResources().getColour (7);
            painter.setColour (ink);
            painter.setFillColour (ink);
            const auto sx = (float) (px0 + x + share) + s;
            const auto sy = (float) (py0 + getRowTop (SpacingTrack::pickLane));

            if (getPickStroke() == 1)
                glyphs->drawUpStrokeSign (sx, sy, s);
            else if (getPickStroke() == 2)
                glyphs->drawDownStrokeSign (sx, sy, s);
        }
    }

    //==============================================================================
    void BeatImpl::paintEffectLanes (LayoutBase& layout, Painter& painter, int px0, int py0, int xShift)
    {
        const auto flags = getAnnotationFlags();
        if ((flags & 0x1FF8) == 0)
            return;

        auto& resources = layout.getResources();
        const auto s = layout.getScale();
        painter.setColour (resources.getColour (0));
        painter.setFillColour (resources.getColour (1));
        painter.setFont (resources.getFont (0));

        auto* measure = getMeasureImpl();
        auto* rows = measure != nullptr ? measure->getRowStack().get() : nullptr;
        const auto base = py0 + (rows != nullptr ? rows->getRowTop (13) + rows->getRowHeight (13) : 0) - lanes.getTotalHeight();
        const auto bx = px0 + x + xShift;
        auto laneTop = [&] (int lane) { return base + lanes.getRowTop (lane); };

        if ((flags & 0x800) != 0 || (flags & 0x1000) != 0)
        {
            const auto m = (float) bx + 2.0f * (float) width / 3.0f;

            if ((flags & 0x800) != 0)
            {
                const auto t = (float) laneTop (8) + 4 * s;
                painter.beginPath (pathStroke);
                painter.moveTo ((float) bx, t);
                painter.cubicTo ((float) bx, t, m, t, m, t - 4 * s);
                painter.moveTo ((float) bx, t);
                painter.cubicTo ((float) bx, t, m, t, m, t + 4 * s);
                painter.endPath();
            }

            if ((flags & 0x1000) != 0)
            {
                const auto t = (float) laneTop (9) + 4 * s;
                painter.beginPath (pathStroke);
                painter.moveTo ((float) bx, t - 4 * s);
                painter.cubicTo ((float) bx, t - 4 * s, (float) bx, t, m, t);
                painter.moveTo ((float) bx, t + 4 * s);
                painter.cubicTo ((float) bx, t + 4 * s, (float) bx, t, m, t);
                painter.endPath();
            }
        }

        if ((flags & 0x8) != 0 && ! layout.showsNotation() && getText() != nullptr && getText()->getText().isNotEmpty())
            painter.drawTextTransparent (getText()->getText(), (float) bx, (float) laneTop (0));

        static const char* letters[] = { "T", "S", "P" };
        for (int i = 0; i < 3; ++i)
            if ((flags & (0x10u << i)) != 0)
                painter.drawTextTransparent (letters[i], (float) bx, (float) laneTop (1 + i));

        auto continues = [this] (juce::uint32 bit)
        {
            return nextBeat != nullptr && (nextBeat->getAnnotationFlags() & bit) != 0 && nextBeat->getMeasure() == getMeasure();
        };

        if ((flags & 0x80) != 0)
            paintExtendedLabel (layout, painter, "P.M", bx, laneTop (4), layout.palmMuteRun, ! continues (0x80));
        if ((flags & 0x100) != 0)
            paintExtendedLabel (layout, painter, "L.R", bx, laneTop (5), layout.letRingRun, ! continues (0x100));

        if ((flags & 0x200) != 0)
        {
            const auto waves = (int) (((float) width - 2 * s) / (6 * s));
            if (waves >= 1)
                paintVibrato (layout, painter, (float) bx, (float) laneTop (6), waves);
        }

        if ((flags & 0x400) != 0)
            paintTrill (layout, painter, bx, laneTop (7));
    }

    void BeatImpl::paintExtendedLabel (LayoutBase& layout, Painter& painter, const juce::String& label, int lx, int ly,
                                       LayoutBase::ExtensionRun& run, bool endsHere)
    {
        auto& resources = layout.getResources();
        const auto s = layout.getScale();

        if (isCaretBeat (layout))
            run.highlighted = true;

        auto drawLabel = [&] (float at)
        {
            if (run.highlighted)
                painter.setColour (resources.getColour (8));
            painter.drawTextTransparent (label, at, (float) ly);
        };

        auto restore = [&]
        {
            if (run.highlighted)
            {
                painter.setColour (resources.getColour (0));
                painter.setFillColour (resources.getColour (1));
                painter.setFont (resources.getFont (0));
            }
        };

        if (! run.active)
        {
            if (! endsHere)
            {
                run.active = true;
                run.startX = lx;
                return;
            }

            drawLabel ((float) lx);
            restore();
        }
        else
        {
            if (! endsHere)
                return;

            const auto h = painter.getTextWidth (label);
            const auto f = painter.getFontHeight();
            const auto w = (float) width;
            const auto start = (int) ((float) run.startX - 0.3f * w);
            drawLabel ((float) start);

            const auto end = (float) lx + juce::jmin (0.5f * w, h);
            if (run.highlighted)
                painter.setFillColour (resources.getColour (8));
            else
                painter.setFillColour (resources.getColour (0));

            for (auto t = (float) start + h + 3 * s; end > t; t += 11 * s)
                painter.fillRect (t, (float) ly + f / 2, juce::jmin (8 * s, juce::jmax (end - 3 * s - t, 0.0f)), s);

            painter.fillRect (end - s, (float) ly, s, f);
            restore();
            painter.setFillColour (resources.getColour (1));
        }

        run = {};
    }

    void BeatImpl::paintVibrato (LayoutBase& layout, Painter& painter, float vx, float vy, int waves)
    {
        const auto c = layout.getScale();
        const auto colour = layout.getResources().getColour (isCaretBeat (layout) ? 8 : 6);
        painter.setColour (colour);
        painter.setFillColour (colour);
        painter.beginPath (pathFill);

        const auto left = vx + 2 * c;
        painter.moveTo (left, vy + 3 * c);

        for (int i = 0; i < waves; ++i)
        {
            const auto p = left + (float) i * 6 * c;
            painter.cubicTo (p, vy + 3 * c, p + c, vy + 2 * c, p + 2 * c, vy + 2 * c);
            painter.lineTo (p + 6 * c, vy + 5 * c);
        }

        const auto right = left + (float) waves * 6 * c;
        painter.cubicTo (right + c, vy + 5 * c, right + c, vy + 6 * c, right, vy + 6 * c);

        for (int i = waves - 1; i >= 0; --i)
        {
            const auto p = left + (float) i * 6 * c;
            painter.lineTo (p + 2 * c, vy + 3 * c);
            painter.cubicTo (p + c, vy + 3 * c, p, vy + 4 * c, p, vy + 4 * c);
        }

        painter.closePath();
        painter.endPath();
    }

    void BeatImpl::paintTrill (LayoutBase& layout, Painter& painter, int tx, int ty)
    {
        const auto s = layout.getScale();
        const auto textWidth = painter.getTextWidth ("tr");
        const auto waves = (int) (((float) width - textWidth - 2 * s) / (6 * s));
        if (waves < 1)
            return;

        painter.drawTextTransparent ("tr", (float) tx, (float) ty);
        paintVibrato (layout, painter, (float) tx + textWidth - 2 * s,
                      (painter.getFontHeight() - 5 * s) / 2 + (float) ty - 3 * s, waves);
    }

    void BeatImpl::paintAccents (LayoutBase& layout, Painter& painter, int px0, int py0, int xShift)
    {
        const auto flags = getAnnotationFlags();
        if ((flags & 0x6) == 0)
            return;

        const auto s = layout.getScale();
        const auto colour = layout.getResources().getColour (isCaretBeat (layout) ? 8 : 6);
        painter.setColour (colour);
        painter.setFillColour (colour);

        const auto cx = (float) (px0 + x + xShift);
        const auto by = (float) (py0 + getRowTop (SpacingTrack::accentLane));
        const auto h = (float) layout.px ((float) layout.getStyleValue (14));

        painter.beginPath (pathStroke);
        if ((flags & 0x4) != 0)
        {
            const auto m = 9 * s * 0.8f;
            const auto left = cx + (9 * s - m) / 2;
            painter.moveTo (left, by + 0.8f * h);
            painter.lineTo (left + m / 2, by);
            painter.lineTo (left + m, by + 0.8f * h);
        }
        else
        {
            painter.moveTo (cx, by);
            painter.lineTo (cx + 9 * s, by + 0.35f * h);
            painter.lineTo (cx, by + 0.7f * h);
        }
        painter.endPath();
    }

    void BeatImpl::paintLedgerLines (LayoutBase& layout, Painter& painter, int px0, int py0)
    {
        auto* voice = getVoice();
        if (voice == nullptr || voice->isEmpty() || voice->getNumNotes() == 0)
            return;

        const auto staffTop = py0 + getRowTop (SpacingTrack::staff);
        paintLedgerLinesFor (layout, painter, lowestNote, px0, staffTop);
        paintLedgerLinesFor (layout, painter, highestNote, px0, staffTop);
    }

    void BeatImpl::paintLedgerLinesFor (LayoutBase& layout, Painter& painter, const Note* note, int px0, int staffTop)
    {
        auto* impl = dynamic_cast<const NoteImpl*> (note);
        if (impl == nullptr)
            return;

        const auto s = layout.getScale();
        const auto u = layout.px ((float) layout.staffLineSpacing);
        if (u <= 0)
            return;

        const auto c = staffTop + impl->getHeadTop (layout);
        const auto xm = (float) (px0 + x + getStretchShare());
        painter.setLineWidth (s);
        painter.setColour (layout.getResources().getColour (5));

        if (c < staffTop)
            for (auto line = staffTop; c < line; line -= u)
                painter.drawHorizontalLine ((float) line, xm - 4 * s, xm + 12 * s);
        else if (c > staffTop + 4 * u)
            for (auto line = staffTop + 5 * u; line < c + u; line += u)
                painter.drawHorizontalLine ((float) line, xm - 4 * s, xm + 12 * s);

        painter.setLineWidth (1.0f);
    }
}
