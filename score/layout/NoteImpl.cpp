#include "score/layout/NoteImpl.h"
#include "score/layout/BeatGroup.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/layout/VoiceImpl.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SongManager.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/views/painter/GraphicsPainter.h"
#include <cmath>

namespace pvl
{
    NoteImpl::NoteImpl (std::shared_ptr<NoteEffect> effect) : Note (std::move (effect)) {}
    NoteImpl::~NoteImpl() = default;

    VoiceImpl* NoteImpl::getVoiceImpl() const noexcept      { return dynamic_cast<VoiceImpl*> (getVoice()); }

    BeatImpl* NoteImpl::getBeatImpl() const noexcept
    {
        auto* voice = getVoice();
        return voice != nullptr ? dynamic_cast<BeatImpl*> (voice->getBeat()) : nullptr;
    }

    MeasureImpl* NoteImpl::getMeasureImpl() const noexcept  { return dynamic_cast<MeasureImpl*> (getMeasure()); }

    int NoteImpl::getRowTop (int row) const noexcept
    {
        auto* measure = getMeasureImpl();
        return measure != nullptr ? measure->getRowTop (row) : 0;
    }

    int NoteImpl::layout (LayoutBase& layout)
    {
        auto* measure = getMeasureImpl();
        const auto value = getValue();

        accidental = measure != nullptr ? measure->getAccidental (value, true) : 0;
        tabY = layout.px ((float) layout.tabLineSpacing) * (getString() - 1);
        staffY = measure != nullptr ? layout.getNoteY (value, measure->getKeySignature() & ~Measure::minorKeyFlag,
                                                       measure->getKnownClef())
                                    : 0;
        return staffY;
    }

    int NoteImpl::getHeadTop (const LayoutBase& layout) const
    {
        const auto u = layout.px ((float) layout.staffLineSpacing);
        return 4 * u + staffY - u / 2;
    }

    NoteImpl* NoteImpl::getTieOrigin() const
    {
        auto* measure = getMeasureImpl();
        if (tieOrigin != nullptr && measure != nullptr && measure->startsLine && tieOrigin->getMeasure() != measure)
            return nullptr;

        return tieOrigin;
    }

    bool NoteImpl::isOnDrumTrack() const noexcept
    {
        auto* measure = getMeasureImpl();
        auto* track = measure != nullptr ? measure->getScoreTrack() : nullptr;
        return track != nullptr && track->getInstrument() == 0;
    }

    float NoteImpl::getStemAnchor (float w, bool sideFlag) const
    {
        float anchor = 0.0f;
        if (isOnDrumTrack() && getPercussionNoteHeadOffset (anchor, getFret(), w, sideFlag))
            return anchor;

        return sideFlag ? 1.0f + w / 3.0f : 2.0f * w / 3.0f;
    }

    int NoteImpl::getTremoloSlashCount() const noexcept
    {
        auto& tremolo = getEffect().getTremoloPicking();
        if (tremolo == nullptr)
            return 0;

        int count = 0;
        for (int v = 8; v <= tremolo->getDuration().getValue() && v <= Duration::sixtyFourth; v *= 2)
            ++count;
        return count;
    }

    void NoteImpl::paint (LayoutBase& layout, Painter& painter, int x, int y)
    {
        auto* beat = getBeatImpl();
        const auto share = beat != nullptr ? beat->getStretchShare() : 0;

        paintNotation (layout, painter, x, y + getRowTop (SpacingTrack::staff), share);

        if (layout.showsTablature())
        {
            paintTab (layout, painter, x, y + getRowTop (SpacingTrack::tab), share);
            paintTabEffects (layout, painter, x, y, share);
        }
    }

    void NoteImpl::paintNotation (LayoutBase& layout, Painter& painter, int x, int y, int share)
    {
        if (! layout.showsNotation())
            return;

        auto* beat = getBeatImpl();
        auto* measure = getMeasureImpl();
        auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);
        if (beat == nullptr || measure == nullptr || glyphs == nullptr)
            return;

        const auto L = (float) layout.px ((float) layout.staffLineSpacing);
        const auto bx = (float) (x + beat->x + share);
        const auto hy = (float) (y + getHeadTop (layout));
        const auto colour = layout.getResources().getColour (beat->isCaretBeat (layout) ? 8 : 6);
        const bool drum = measure->getScoreTrack() != nullptr && measure->getScoreTrack()->getInstrument() == 0;
        const auto value = beat->getDuration().getValue();
        auto& effect = getEffect();

        painter.setColour (colour);
        painter.setFillColour (colour);

        if (! drum && accidental != 0)
        {
            painter.beginPath (pathFill);
            if (accidental == 1)        glyphs->drawNaturalSign (bx - 0.75f * L, hy + L / 2, L);
            else if (accidental == 2)   glyphs->drawSharpSign (bx - 0.75f * L, hy + L / 2, L);
            else if (accidental == 3)   glyphs->drawFlatSign (bx - 0.75f * L, hy + L / 2, L);
            painter.endPath();
        }

        const bool filled = value > 3 || effect.isDeadNote();
        const auto c = filled ? L - 1 : L - 2;
        auto& resources = layout.getResources();
        const auto imageIndex = (size_t) ((value > 3 ? 2 : 0) + (beat->isCaretBeat (layout) ? 1 : 0));
        const bool prerendered = layout.usesPrerenderedImages();

        if (prerendered)
        {
            // The images hold the head one pixel below their top.
            auto& image = effect.getHarmonic() != nullptr ? resources.diamondHeads[imageIndex] : resources.ovalHeads[imageIndex];
            if (image != nullptr)
                painter.drawImageAtInt (image, (int) std::lrint (bx), (int) std::lrint (hy));
        }
        else if (effect.getHarmonic() != nullptr)
        {
            painter.beginPath (value <= 2 ? pathStroke : (pathFill | pathStroke));
            glyphs->drawDiamondHead (bx, hy + 1, L - 2);
            painter.endPath();
        }
        else if (drum)
        {
            const bool leftSide = beat->getVoice() != nullptr
                                  && dynamic_cast<VoiceImpl*> (beat->getVoice())->beatGroup != nullptr
                                  && dynamic_cast<VoiceImpl*> (beat->getVoice())->beatGroup->getDirection() == -1;
            glyphs->drawDrumHead (filled, getFret(), bx, hy + 1, c, leftSide);
        }
        else
        {
            painter.beginPath (filled ? pathFill : pathStroke);
            if (effect.isDeadNote())
                glyphs->drawCrossHead (bx, hy + 1, c);
            else
                glyphs->drawOvalHead (bx, hy + 1, c);
            painter.endPath();
        }

        if (effect.isGhostNote() && effect.getHarmonic() == nullptr && ! drum && ! prerendered)
        {
            const auto ph = c + c / 4;
            auto paren = [&] (float px, float bulge)
            {
                painter.beginPath (pathFill);
                painter.moveTo (px, hy);
                painter.quadraticTo (px + bulge, hy + ph / 2, px, hy + ph);
                painter.quadraticTo (px + bulge * 0.6f, hy + ph / 2, px, hy);
                painter.endPath();
            };
            const auto left = bx - c / 1.5f;
            paren (left, -c / 3);
            paren (left + 1.25f * c + 2.2f * c / 1.5f, c / 3);
        }

        if (effect.getGrace() != nullptr)
            paintGraceFigure (layout, painter, bx, hy);

        auto* voice = getVoiceImpl();
        if (voice != nullptr && (beat->getDuration().isDotted() || beat->getDuration().isDoubleDotted()))
            voice->paintDots (layout, painter, bx + 1.5f * L, hy + L / 2, L / 10, false);

        if (effect.isStaccato())
            paintStaccato (layout, painter, bx, y);

        if (getTremoloSlashCount() > 0)
            paintTremoloSlashes (layout, painter, bx, y);

        painter.setColour (colour);
        painter.setFillColour (colour);

        if (isTied())
        {
            const auto ty = hy + 3 * L / 8;
            float sx, width;

            if (auto* origin = getTieOrigin())
            {
                auto* om = origin->getMeasureImpl();
                auto* ob = origin->getBeatImpl();
                const auto ox = (float) ((om != nullptr ? om->x : 0) + (ob != nullptr ? ob->x + ob->getStretchShare() : 0)
                                         + layout.px (15.0f));
                sx = ox + 11 * L / 8;
                width = bx - sx + 2 * L / 8;
            }
            else
            {
                sx = bx - 14 * L / 8;
                width = 20 * L / 8;
            }

            painter.beginPath (pathFill);
            painter.moveTo (sx, ty);
            painter.quadraticTo (sx + width / 2, ty - L, sx + width, ty);
            painter.quadraticTo (sx + width / 2, ty - 0.75f * L, sx, ty);
            painter.endPath();
        }
    }

    namespace
    {
        /** The note of the voice's beam group that lies at the head end of the stems: the lowest
            under up stems, the highest under down stems; the note itself outside a group. */
        const NoteImpl* getOuterNote (const NoteImpl& note, int direction)
        {
            auto* voice = note.getVoiceImpl();
            auto* group = voice != nullptr ? voice->beatGroup : nullptr;
            auto* outer = group != nullptr ? dynamic_cast<const NoteImpl*> (direction == 1 ? group->lowest : group->highest) : nullptr;
            return outer != nullptr ? outer : &note;
        }

        int getGroupDirection (const NoteImpl& note)
        {
            auto* voice = note.getVoiceImpl();
            return voice != nullptr && voice->beatGroup != nullptr ? voice->beatGroup->getDirection() : 0;
        }
    }

    void NoteImpl::paintStaccato (LayoutBase& layout, Painter& painter, float bx, int y)
    {
        auto* beat = getBeatImpl();
        const auto s = layout.getScale();
        const auto L = (float) layout.px ((float) layout.staffLineSpacing);
        const auto direction = getGroupDirection (*this);
        const auto outerY = (float) (y + getOuterNote (*this, direction)->getHeadTop (layout));
        const auto cy = direction == 1 ? outerY + 2.2f * s + L : outerY - 2.2f * s;
        const auto colour = layout.getResources().getColour (beat != nullptr && beat->isCaretBeat (layout) ? 8 : 6);

        painter.setFillColour (colour);
        painter.fillEllipse (bx + layout.getCaretWidth() / 2 - 1.5f * s, cy - 1.5f * s, 3 * s, 3 * s);
    }

    void NoteImpl::paintTremoloSlashes (LayoutBase& layout, Painter& painter, float bx, int y)
    {
        auto* beat = getBeatImpl();
        if (beat == nullptr)
            return;

        const auto s = layout.getScale();
        const auto L = (float) layout.px ((float) layout.staffLineSpacing);
        const auto direction = getGroupDirection (*this);
        const bool whole = beat->getDuration().getValue() == Duration::whole;
        const auto caretWidth = layout.getCaretWidth();
        const auto sx = whole ? bx + caretWidth / 2 : bx + (direction == 1 ? caretWidth : 0.0f);
        // Slashes sit on the stem, away from the head: above it for up stems and whole notes.
        const auto away = (direction == 1 || whole) ? -1.0f : 1.0f;
        auto j = (float) (y + getOuterNote (*this, direction)->getHeadTop (layout)) + (6 * s + L) * away;

        painter.setColour (layout.getResources().getColour (6));
        painter.setLineWidth (2 * s);
        for (int i = 0; i < getTremoloSlashCount(); ++i, j += 4 * s * away)
            painter.drawLine (sx - 3 * s, j + s, sx + 4 * s, j - s);
        painter.setLineWidth (s);
    }

    void NoteImpl::paintTab (LayoutBase& layout, Painter& painter, int x, int y, int share)
    {
        auto* beat = getBeatImpl();
        if (beat == nullptr)
            return;

        auto& resources = layout.getResources();
        const bool caret = beat->isCaretBeat (layout);
        painter.setColour (resources.getColour (caret ? 8 : 7));
        painter.setFillColour (resources.getColour (caret ? 8 : 1));
        painter.setFont (resources.getFont (1));

        const auto cx = x + beat->x + share + 2;
        const auto text = getFretText();
        fretLabelBox = LayoutBase::textBoxCentredAt (painter, (float) cx, (float) (y + tabY), text);
        painter.drawText (text, (float) fretLabelBox.getX(), (float) fretLabelBox.getY(), false);

        painter.setColour (resources.getColour (7));
        painter.setFillColour (resources.getColour (1));

        if (isTied() && ! layout.showsNotation())
        {
            const auto T = (float) layout.px ((float) layout.tabLineSpacing);
            const auto ty = (float) (y + tabY) + T / 2;
            float x1, x2;

            if (auto* origin = getTieOrigin())
            {
                auto* om = origin->getMeasureImpl();
                auto* ob = origin->getBeatImpl();
                x1 = (float) ((om != nullptr ? om->x + layout.px (15.0f) : 0) + (ob != nullptr ? ob->x + ob->getStretchShare() : 0) + 2);
                x2 = (float) cx;
            }
            else
            {
                x1 = (float) fretLabelBox.getX() - 1.6f * T;
                x2 = x1 + 2 * T;
            }

            const auto mid = (x1 + x2) / 2;
            painter.setFillColour (resources.getColour (7));
            painter.beginPath (pathFill);
            painter.moveTo (x1, ty);
            painter.quadraticTo (mid, ty + T, x2, ty);
            painter.quadraticTo (mid, ty + 0.75f * T, x1, ty);
            painter.endPath();
        }
    }

    void NoteImpl::paintGraceFigure (LayoutBase& layout, Painter& painter, float bx, float hy)
    {
        auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);
        if (glyphs == nullptr)
            return;

        const auto L = (float) layout.px ((float) layout.staffLineSpacing);
        const auto a = L / 2.25f;
        const auto gx = bx - 2 * a;
        const auto gy = a / 3 + (float) std::lrint (hy);

        painter.beginPath (pathFill);
        glyphs->drawNoteFlag (gx, gy, -1, a);
        painter.endPath();
        painter.drawLine (gx, gy - 2 * a, gx, gy + 2 * a - a / 4);
        painter.beginPath (pathFill | pathStroke);
        glyphs->drawOvalHead (gx - 1.33f * a, gy + a + a / 4, a);
        painter.endPath();
        painter.drawLine (gx - a, gy, gx + a, gy - a);
    }

    void NoteImpl::paintTabEffects (LayoutBase& layout, Painter& painter, int x, int y, int share)
    {
        auto& effect = getEffect();
        auto* beat = getBeatImpl();
        auto* voice = getVoiceImpl();
        if (beat == nullptr || voice == nullptr || ! effect.hasAnyEffect())
            return;

        auto& resources = layout.getResources();
        const auto s = layout.getScale();
        const auto ly = y + getRowTop (SpacingTrack::tab);
        const auto sy = (float) (ly + tabY);
        const auto ex = (float) (x + beat->x + share + 2);
        const auto noteColour = resources.getColour (beat->isCaretBeat (layout) ? 8 : 6);
        auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);

        if (glyphs != nullptr && (effect.hasBend() || effect.getTremoloBar() != nullptr))
        {
            painter.setColour (resources.getColour (0));
            painter.setFillColour (resources.getColour (1));
            painter.setFont (resources.getFont (0));
            const auto laneTop = (float) (y + getRowTop (SpacingTrack::bendLane));
            const juce::Rectangle<float> area ((float) fretLabelBox.getRight() + 2 * s, laneTop,
                                               juce::jmax (0.0f, (float) voice->width - (float) fretLabelBox.getWidth() - 4 * s),
                                               juce::jmax (0.0f, sy - laneTop));

            if (effect.hasBend())
            {
                painter.setColour (noteColour);
                glyphs->drawEffectCurve (effect.getBend(), area, s);
            }
            else
            {
                glyphs->drawEffectCurve (effect.getTremoloBar(), area, s);
            }
        }

        if (auto& grace = effect.getGrace())
        {
            painter.setFont (resources.getFont (6));
            painter.setColour (resources.getColour (7));
            painter.setFillColour (resources.getColour (1));
            const auto text = juce::String (grace->getFret());
            painter.drawTextTransparent (text, (float) fretLabelBox.getX() - 2 - painter.getTextWidth (text), (float) fretLabelBox.getY());
        }

        if (effect.isSlide() || effect.isHammer())
        {
            const NoteImpl* target = nullptr;
            if (auto* measure = getMeasureImpl())
                target = dynamic_cast<NoteImpl*> (layout.getSongManager().getMeasureManager()
                                                        .findNextNoteOnStringAfter (measure, beat, 0, getString()).get());

            if (effect.isSlide())
                paintSlide (layout, painter, ex, sy, target, x);
            else
                paintHammerArc (layout, painter, ex, sy, target, x);
        }

        if (! layout.showsNotation() && getTremoloSlashCount() > 0)
        {
            auto* measure = getMeasureImpl();
            auto* track = measure != nullptr ? measure->getScoreTrack() : nullptr;
            const auto T = (float) layout.px ((float) layout.tabLineSpacing);
            auto l = (float) ly + (float) (track != nullptr ? track->getTablatureHeight() : 0) + 1.5f * T + 1;

            painter.setColour (noteColour);
            painter.setLineWidth (2 * s);
            for (int i = 0; i < getTremoloSlashCount(); ++i, l += 4)
                painter.drawLine (ex - 3, l - 2, ex + 4, l);
            painter.setLineWidth (s);
        }
    }

    void NoteImpl::paintSlide (LayoutBase& layout, Painter& painter, float ex, float sy, const NoteImpl* target, int x)
    {
        auto* beat = getBeatImpl();
        const auto s = layout.getScale();
        const auto f = 0.3f * (float) layout.px ((float) layout.tabLineSpacing);
        painter.setColour (layout.getResources().getColour (beat != nullptr && beat->isCaretBeat (layout) ? 8 : 6));

        auto* targetBeat = target != nullptr ? target->getBeatImpl() : nullptr;
        // A target in another measure lies beyond this one: a level stub instead.
        if (targetBeat == nullptr || targetBeat->getMeasure() != getMeasure())
        {
            painter.drawLine (ex + 6 * s, sy - f, ex + 17 * s, sy - f);
            return;
        }

        const auto headX = (float) (targetBeat->getStretchShare() + targetBeat->x + x);
        float a = sy - f, b = sy - f;
        if (target->getFret() > getFret())        { a = sy + f; b = sy - f; }
        else if (target->getFret() < getFret())   { a = sy - f; b = sy + f; }
        painter.drawLine (ex + 6 * s, a, headX - 3 * s, b);
    }

    void NoteImpl::paintHammerArc (LayoutBase& layout, Painter& painter, float ex, float sy, const NoteImpl* target, int x)
    {
        auto* beat = getBeatImpl();
        const auto s = layout.getScale();
        const auto T = (float) layout.px ((float) layout.tabLineSpacing);
        painter.setFillColour (layout.getResources().getColour (beat != nullptr && beat->isCaretBeat (layout) ? 8 : 6));

        auto* targetBeat = target != nullptr ? target->getBeatImpl() : nullptr;
        const auto x1 = ex + 7 * s;
        const auto x2 = (targetBeat != nullptr && targetBeat->getMeasure() == getMeasure())
                            ? (float) (targetBeat->getStretchShare() + targetBeat->x + x) - 4 * s
                            : x1 + 10 * s;
        const auto ty = sy - T / 2;
        const auto mid = (x1 + x2) / 2;

        painter.beginPath (pathFill);
        painter.moveTo (x1, ty);
        painter.quadraticTo (mid, ty - T, x2, ty);
        painter.quadraticTo (mid, ty - T / 2, x1, ty);
        painter.endPath();
    }
}
