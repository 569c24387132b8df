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
#include "score/model/Stroke.h"
#include "score/model/TimeSignature.h"
#include "score/views/painter/GraphicsPainter.h"
#include <cmath>

namespace pvl
{
    BeatImpl::BeatImpl (std::shared_ptr<Voice> voice, std::shared_ptr<Stroke> stroke)
        : Beat (std::move (voice), std::move (stroke))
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

        voice->paint (layout, painter, px0, py0);

        const auto share = getStretchShare();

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
}
