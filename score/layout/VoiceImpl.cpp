#include "score/layout/VoiceImpl.h"
#include "score/layout/BeatGroup.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/LayoutController.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/NoteImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/model/ScoreTrack.h"
#include "score/views/painter/GraphicsPainter.h"
#include "ui/BaseLookAndFeel.h"
#include <cmath>

namespace pvl
{
    namespace
    {
        /** log2 (v) - 3: 0 for eighths, 3 for 64ths (negative for quarters and longer). */
        int levels (int value)
        {
            int l = -3;
            for (int v = value; v > 1; v >>= 1)
                ++l;
            return l;
        }
    }

    VoiceImpl::VoiceImpl (int index) : Voice (index) {}
    VoiceImpl::~VoiceImpl() = default;

    BeatImpl* VoiceImpl::getBeatImpl() const noexcept        { return dynamic_cast<BeatImpl*> (getBeat()); }

    MeasureImpl* VoiceImpl::getMeasureImpl() const noexcept
    {
        auto* beat = getBeat();
        return beat != nullptr ? dynamic_cast<MeasureImpl*> (beat->getMeasure()) : nullptr;
    }

    void VoiceImpl::resetLayout()
    {
        highestNote = lowestNote = nullptr;
        maxString = 1;
        auto* measure = getMeasureImpl();
        auto* track = measure != nullptr ? measure->getScoreTrack() : nullptr;
        const auto numStrings = track != nullptr ? track->getNumStrings() : 0;
        minString = numStrings;
        groupFirst = groupLast = previousVoice = nextVoice = nullptr;
        beatGroup = nullptr;
        usedStrings.assign ((size_t) numStrings, false);
    }

    void VoiceImpl::addNoteToRange (Note& note)
    {
        const auto v = note.getRealValue();
        if (highestNote == nullptr || highestNote->getRealValue() < v)
            highestNote = &note;
        if (lowestNote == nullptr || v < lowestNote->getRealValue())
            lowestNote = &note;

        const auto string = note.getString();
        if (string >= 1 && string <= (int) usedStrings.size())
            usedStrings[(size_t) string - 1] = true;

        maxString = juce::jmax (maxString, string);
        minString = juce::jmin (minString, string);
    }

    void VoiceImpl::layoutRhythm (LayoutBase& layout)
    {
        stemTop = stemBottom = 0;

        if (getNumNotes() == 0 || isEmpty())
            layoutRest (layout);
        else
            layoutBeamRole (layout);
    }

    void VoiceImpl::layoutRest (LayoutBase& layout)
    {
        restY = restHeight = 0.0f;
        auto* measure = getMeasureImpl();
        auto* track = measure != nullptr ? measure->getScoreTrack() : nullptr;

        double a, d;
        int n;

        if (layout.showsNotation())
        {
            a = layout.px ((float) layout.staffLineSpacing);
            n = 5;
            d = a / 9.0;
        }
        else
        {
            a = layout.px ((float) layout.tabLineSpacing);
            n = track != nullptr ? track->getNumStrings() : 6;
            d = a / 10.0;
        }

        const auto f = d * 3.6513581;
        const auto middle = a * (n - 1) / 2.0;
        double height = 0, y = 0;

        switch (getDuration().getValue())
        {
            case 1:  height = f; y = n < 6 ? a : 2 * a; break;
            case 2:  height = f; y = a * (2 + (n > 5 ? 1 : 0)) - f; break;
            case 4:
            case 16: height = 16 * d; y = middle - 8 * d; break;
            case 8:  height = 12 * d; y = middle - 6 * d; break;
            case 32: height = 24 * d; y = middle - 12 * d; break;
            case 64: height = 28 * d; y = middle - 14 * d; break;
            default: break;
        }

        restHeight = (float) height;
        restY = (float) y;
        stemTop = (int) restY;
        stemBottom = (int) (restY + restHeight);
    }

    void VoiceImpl::layoutBeamRole (LayoutBase& layout)
    {
        beamRole = standsAlone;
        beamed = false;
        groupFirst = groupLast = this;
        auto* measure = getMeasureImpl();
        const auto value = getDuration().getValue();

        auto qualifies = [&] (VoiceImpl* other)
        {
            return other != nullptr && other->getNumNotes() > 0 && ! other->isEmpty()
                && measure != nullptr && measure->canBeamTogether (nullptr, other, this);
        };

        const bool previousQualifies = qualifies (previousVoice);

        if (previousQualifies && previousVoice->getDuration().getValue() >= value)
        {
            groupFirst = previousVoice;
            beamRole = continuesGroup;
            if (previousVoice->getDuration().getValue() > 4)
                beamed = true;
        }

        if (qualifies (nextVoice) && nextVoice->getDuration().getValue() >= value)
        {
            groupLast = nextVoice;
            if (! previousQualifies || previousVoice->getDuration().getValue() < value)
                groupFirst = this;
            beamRole = leadsToNext;
            if (nextVoice->getDuration().getValue() > 4)
                beamed = true;
        }

        if (beamRole == standsAlone && previousQualifies)
            beamRole = joinsPrevious;

        if ((layout.getFlags() & 0xC) == 0x8)
        {
            auto* track = measure != nullptr ? measure->getScoreTrack() : nullptr;
            const auto tabHeight = track != nullptr ? track->getTablatureHeight() : 0;
            const auto g = layout.px ((float) layout.tabLineSpacing) / 2;
            stemTop = 0;
            stemBottom = tabHeight;

            if (beatGroup != nullptr && beatGroup->getDirection() == -1)
                stemBottom = tabHeight + 5 * g + 1;
            else
                stemTop = -5 * g - 1;
        }
    }

    //==============================================================================
    void VoiceImpl::paint (LayoutBase& layout, Painter& painter, int x, int y)
    {
        auto* beat = getBeatImpl();
        auto* measure = getMeasureImpl();
        if (beat == nullptr || measure == nullptr)
            return;

        const auto bx = x + beat->x + beat->getStretchShare();

        if (! isEmpty())
            paintRhythmAndNotes (layout, painter, x, y, bx);

        // Staff entry previews its note even where the voice is still empty.
        const auto pitch = layout.getController().getEntryPitch (*this);
        if (pitch >= 0 && layout.showsNotation())
            paintEntryPreview (layout, painter, bx, y + measure->getRowTop (SpacingTrack::staff), pitch);
    }

    void VoiceImpl::paintEntryPreview (LayoutBase& layout, Painter& painter, int x, int staffTop, int pitch)
    {
        auto* measure = getMeasureImpl();
        auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);
        if (measure == nullptr || glyphs == nullptr)
            return;

        const auto s = layout.getScale();
        const auto sp = (float) layout.px ((float) layout.staffLineSpacing);
        const auto value = getDuration().getValue();
        const auto noteY = layout.getNoteY (juce::jlimit (0, 127, pitch), measure->getKeySignature() & ~Measure::minorKeyFlag,
                                            measure->getKnownClef());
        // The head's box, as the notes place theirs (NoteImpl::getHeadTop).
        const auto headTop = (float) (staffTop + 4 * (int) sp + noteY - (int) sp / 2);
        const auto bx = (float) x;
        const auto colour = cmn::getAppLookAndFeel().accentColour.withAlpha ((juce::uint8) 0xCC);
        const bool filled = value >= Duration::quarter;

        painter.setColour (colour);
        painter.setFillColour (colour);
        painter.beginPath (filled ? pathFill : pathStroke);
        glyphs->drawOvalHead (bx, headTop + 1, filled ? sp - 1 : sp - 2);
        painter.endPath();

        if (value < Duration::half)
            return;

        // Heads in the lower half of the staff take an up stem on the right, the others a down
        // stem on the left, a little longer so that its flags clear the head.
        const bool up = headTop >= (float) staffTop + 2 * sp + 1;
        const auto headWidth = (float) std::lrint (1.33f * sp);
        const auto sx = up ? bx + headWidth - s / 2 : bx + s / 2;
        const auto start = headTop + sp / 2;
        const auto end = up ? start - 3.5f * sp : start + 4.375f * sp;
        painter.drawLine (sx, juce::jmin (start, end), sx, juce::jmax (start, end));

        if (value >= Duration::eighth)
        {
            const auto e = up ? -1.0f : 1.0f;
            painter.beginPath (pathFill);
            for (int k = 0; k <= levels (value); ++k)
                glyphs->drawNoteFlag (sx, end - e * (2.0f * sp - (float) k * sp / 2.0f), up ? 1 : -1, sp);
            painter.endPath();
        }
    }

    void VoiceImpl::paintRhythmAndNotes (LayoutBase& layout, Painter& painter, int x, int y, int bx)
    {
        auto* measure = getMeasureImpl();

        if (getNumNotes() == 0)
        {
            if (! hiddenRest)
            {
                if (layout.showsNotation())
                    paintRest (layout, painter, bx, y + measure->getRowTop (SpacingTrack::staff), true);
                else if (layout.showsTablature())
                    paintRest (layout, painter, bx, y + measure->getRowTop (SpacingTrack::tab), false);
            }
            return;
        }

        if (layout.showsNotation())
            paintNotationStem (layout, painter, bx, y + measure->getRowTop (SpacingTrack::staff));
        else if (layout.showsTablature())
            paintTabRhythm (layout, painter, bx, y + measure->getRowTop (SpacingTrack::tab));

        auto* track = measure->getScoreTrack();
        const auto numStrings = track != nullptr ? track->getNumStrings() : 0;

        for (auto& note : getNotes())
            if (note->getString() >= 1 && note->getString() <= numStrings)
                if (auto* impl = dynamic_cast<NoteImpl*> (note.get()))
                    impl->paint (layout, painter, x, y);
    }

    void VoiceImpl::paintRest (LayoutBase& layout, Painter& painter, int x, int staffTop, bool notation)
    {
        auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);
        auto* beat = getBeatImpl();
        auto& resources = layout.getResources();
        juce::Colour colour;

        if (layout.getKind() == LayoutBase::printoutKind)
            colour = resources.getColour (notation ? 6 : 7);
        else if (beat != nullptr && beat->isCaretBeat (layout))
            colour = resources.getColour (8);
        else
            colour = resources.getColour (notation ? 6 : 7).withAlpha ((juce::uint8) 0x80);

        painter.setColour (colour);
        painter.setFillColour (colour);

        const auto size = notation ? layout.px ((float) layout.staffLineSpacing) / 9.0f
                                   : layout.px ((float) layout.tabLineSpacing) / 10.0f;
        const auto rx = (float) x - (notation ? 0.0f : 1.0f);
        const auto ry = (float) staffTop + restY;

        if (glyphs != nullptr)
        {
            painter.beginPath (pathFill);
            switch (getDuration().getValue())
            {
                case 1:  glyphs->drawWholeRest (rx, ry, size); break;
                case 2:  glyphs->drawHalfRest (rx, ry, size); break;
                case 4:  glyphs->drawQuarterRest (rx, ry, size); break;
                case 8:  glyphs->drawEighthRest (rx, ry, size); break;
                case 16: glyphs->drawSixteenthRest (rx, ry, size); break;
                case 32: glyphs->drawThirtySecondRest (rx, ry, size); break;
                case 64: glyphs->drawSixtyFourthRest (rx, ry, size); break;
                default: break;
            }
            painter.endPath();
        }

        const auto s = layout.getScale();
        if (getDuration().isDotted() || getDuration().isDoubleDotted())
        {
            const auto dx = (float) x + 10 * s + 2 - 1.5f * s;
            const auto dy = ry + 1.5f * s - 1.5f * s;
            painter.fillEllipse (dx, dy, 3 * s, 3 * s);
            if (getDuration().isDoubleDotted())
                painter.fillEllipse (dx + 3 * s + 2, dy, 3 * s, 3 * s);
        }

        if (beat != nullptr && (beat->getAnnotationFlags() & BeatImpl::unfinishedTupletFlag) != 0)
            paintTupletNumber (layout, painter, (float) x, (float) beat->getRowTop (SpacingTrack::tupletLane) + (float) (staffTop - beat->getRowTop (notation ? SpacingTrack::staff : SpacingTrack::tab)));

        paintDynamics (layout, painter, (float) x, (float) (staffTop - beat->getRowTop (notation ? SpacingTrack::staff : SpacingTrack::tab) + beat->getRowTop (SpacingTrack::dynamicsLane)));
    }

    void VoiceImpl::paintNotationStem (LayoutBase& layout, Painter& painter, int x, int staffTop)
    {
        auto* group = beatGroup;
        auto* beat = getBeatImpl();
        if (group == nullptr || beat == nullptr || highestNote == nullptr || lowestNote == nullptr)
            return;

        const auto s = layout.getScale();
        const auto sp = layout.px ((float) layout.staffLineSpacing);
        const auto direction = group->getDirection();
        const auto value = getDuration().getValue();
        auto* anchorNote = dynamic_cast<NoteImpl*> (direction == 1 ? lowestNote : highestNote);
        auto& resources = layout.getResources();
        const auto colour = beat->isCaretBeat (layout) ? resources.getColour (8) : resources.getColour (6);

        painter.setColour (colour);
        painter.setFillColour (colour);

        if (value >= 2 && anchorNote != nullptr)
        {
            const auto headWidth = (float) juce::roundToInt (1.33f * (float) sp);
            const auto u = anchorNote->getStemAnchor ((float) sp, direction == 1);
            const auto sx = (float) x + (direction == 1 ? headWidth : 0.0f) - s / 2.0f;
            const auto headY = (float) (staffTop + anchorNote->getHeadTop (layout)) + u;
            const auto beamY = (float) (staffTop + group->getBeamY (layout, beat->x + beat->getStretchShare()));
            painter.drawLine (sx, juce::jmin (headY, beamY), sx, juce::jmax (headY, beamY));

            if (value >= 8)
            {
                const auto e = direction == -1 ? 1.0f : -1.0f;
                auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);

                if ((beamRole == joinsPrevious || beamRole == standsAlone) && ! beamed)
                {
                    if (glyphs != nullptr)
                    {
                        painter.beginPath (pathFill);
                        for (int k = 0; k <= levels (value); ++k)
                            glyphs->drawNoteFlag (sx, beamY - e * (2.0f * (float) sp - (float) k * (float) sp / 2.0f),
                                                  direction == 1 ? 1 : -1, (float) sp);
                        painter.endPath();
                    }
                }
                else
                {
                    float x1 = sx, x2 = sx;
                    if (beamRole == standsAlone)       x2 = sx + 7 * s;
                    else if (beamRole == joinsPrevious) x1 = sx - 7 * s;
                    else
                    {
                        auto xOf = [&] (VoiceImpl* v)
                        {
                            auto* b = v != nullptr ? v->getBeatImpl() : nullptr;
                            return b != nullptr ? sx + (float) (b->x + b->getStretchShare() - beat->x - beat->getStretchShare()) : sx;
                        };
                        x1 = xOf (groupFirst);
                        x2 = xOf (groupLast);
                    }

                    const auto previousWidth = painter.getLineWidth();
                    painter.setLineWidth (juce::jmax (3 * s, 1.0f));
                    painter.setColour (resources.getColour (6));
                    for (int k = 0; k <= levels (value); ++k)
                    {
                        const auto off = 5 * s * (float) k * e;
                        const auto y1 = (float) (staffTop + group->getBeamY (layout, beat->x + beat->getStretchShare() + (int) (x1 - sx)));
                        const auto y2 = (float) (staffTop + group->getBeamY (layout, beat->x + beat->getStretchShare() + (int) (x2 - sx)));
                        painter.drawLine (x1, y1 + off, x2, y2 + off);
                    }
                    painter.setLineWidth (previousWidth);
                }
            }
        }

        const auto blockTop = staffTop - beat->getRowTop (SpacingTrack::staff);
        if ((beat->getAnnotationFlags() & BeatImpl::unfinishedTupletFlag) != 0)
            paintTupletNumber (layout, painter, (float) x, (float) (blockTop + beat->getRowTop (SpacingTrack::tupletLane)));
        paintDynamics (layout, painter, (float) x, (float) (blockTop + beat->getRowTop (SpacingTrack::dynamicsLane)));
    }

    void VoiceImpl::paintTabRhythm (LayoutBase& layout, Painter& painter, int x, int tabTop)
    {
        auto* beat = getBeatImpl();
        auto* measure = getMeasureImpl();
        auto* track = measure != nullptr ? measure->getScoreTrack() : nullptr;
        if (beat == nullptr || track == nullptr)
            return;

        const auto s = layout.getScale();
        const auto g = (float) (layout.px ((float) layout.tabLineSpacing) / 2);
        const auto height = (float) track->getTablatureHeight();
        const auto value = getDuration().getValue();
        const auto t = (float) x + 2 * s;
        const bool down = beatGroup != nullptr && beatGroup->getDirection() == -1;
        const auto top = (float) tabTop;

        // Stem ends: nearer the staff first, then the far end.
        const auto nearY = down ? top + height + g : top - g - 2 * s;
        const auto farY = down ? top + height + 5 * g : top - 5 * g;

        painter.setColour (layout.getResources().getColour (7));
        painter.setFillColour (layout.getResources().getColour (7));
        painter.setLineWidth (s);

        if (value >= 4)
            painter.drawLine (t, juce::jmin (nearY, farY), t, juce::jmax (nearY, farY));
        else if (value == 2)
        {
            const auto mid = (nearY + farY) / 2;
            painter.drawLine (t, juce::jmin (mid, farY), t, juce::jmax (mid, farY));
        }

        if (value >= 8)
        {
            const auto previousWidth = painter.getLineWidth();
            painter.setLineWidth (2 * s);
            float x1 = t, x2 = t;
            if (beamRole == standsAlone)            x2 = t + 7 * s;
            else if (beamRole == joinsPrevious)     x1 = t - 7 * s;
            else
            {
                auto xOf = [&] (VoiceImpl* v)
                {
                    auto* b = v != nullptr ? v->getBeatImpl() : nullptr;
                    return b != nullptr ? t + (float) (b->x + b->getStretchShare() - beat->x - beat->getStretchShare()) : t;
                };
                x1 = xOf (groupFirst);
                x2 = xOf (groupLast);
            }

            for (int k = 0; k <= levels (value); ++k)
            {
                const auto yk = farY + (down ? -1.0f : 1.0f) * g * (float) k;
                painter.drawLine (x1, yk, x2, yk);
            }
            painter.setLineWidth (previousWidth);
        }

        if (getDuration().isDotted() || getDuration().isDoubleDotted())
        {
            // Beside the stem on the side away from the beam, near its far end, above the beams.
            const auto dx = value == Duration::whole ? t
                          : (beamRole == standsAlone || beamRole == leadsToNext) ? t + 4 * s : t - 5 * s;
            const auto lift = value < Duration::eighth ? s : (float) (levels (value) + 1) * g;
            painter.fillEllipse (dx - 1.5f * s, farY - lift - 1.5f * s, 3 * s, 3 * s);
        }

        const auto blockTop = tabTop - beat->getRowTop (SpacingTrack::tab);
        if ((beat->getAnnotationFlags() & BeatImpl::unfinishedTupletFlag) != 0)
            paintTupletNumber (layout, painter, t - 3, (float) (blockTop + beat->getRowTop (SpacingTrack::tupletLane)));
        paintDynamics (layout, painter, t - 3, (float) (blockTop + beat->getRowTop (SpacingTrack::dynamicsLane)));
    }

    void VoiceImpl::paintDots (LayoutBase& layout, Painter& painter, float x, float y, float size, bool keepColour)
    {
        if (! keepColour)
        {
            auto* beat = getBeatImpl();
            const auto colour = layout.getResources().getColour (beat != nullptr && beat->isCaretBeat (layout) ? 8 : 0);
            painter.setColour (colour);
            painter.setFillColour (colour);
        }

        const auto d = 3 * size;
        painter.fillEllipse (x + 2 - d / 2, y - d / 2, d, d);
        if (getDuration().isDoubleDotted())
            painter.fillEllipse (x + 2 - d / 2 + d + 2, y - d / 2, d, d);
    }

    void VoiceImpl::paintDynamics (LayoutBase& layout, Painter& painter, float x, float y)
    {
        if (shownDynamics <= 0)
            return;

        auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);
        if (glyphs == nullptr)
            return;

        const auto s = layout.getScale();
        const auto colour = layout.getResources().getColour (0);
        painter.setColour (colour);
        painter.setFillColour (colour);
        glyphs->drawDynamicForVelocity (shownDynamics, x, y + 3 * s, 0.75f * s);
    }

    void VoiceImpl::paintTupletNumber (LayoutBase& layout, Painter& painter, float x, float y)
    {
        auto& resources = layout.getResources();
        painter.setColour (resources.getColour (0));
        painter.setFillColour (resources.getColour (0));
        painter.setFont (resources.getFont (0));
        painter.setColour (juce::Colour (0xFFFF0000));
        painter.drawTextTransparent (juce::String (getDuration().getDivisionType().getEnters()), x, y);
    }
}
