#include "score/layout/MeasureImpl.h"
#include "score/layout/BeatGroup.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/ChordImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/LayoutController.h"
#include "score/layout/MeasureHeaderImpl.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/NoteImpl.h"
#include "score/layout/SongManager.h"
#include "score/layout/SpacingTrack.h"
#include "score/layout/VoiceImpl.h"
#include "score/model/DivisionGroup.h"
#include "score/model/InstrString.h"
#include "score/model/NoteEffect.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Stroke.h"
#include "score/model/TimeSignature.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace pvl
{
    namespace
    {
        constexpr int sharpSteps[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
        constexpr int flatSteps[12]  = { 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6 };
        /** Steps (C=0 ... B=6) in the order a key adds sharps, and flats. */
        constexpr int sharpOrder[7] = { 3, 0, 4, 1, 5, 2, 6 };
        constexpr int flatOrder[7]  = { 6, 2, 5, 1, 4, 0, 3 };
        /** Middle-line values of the clefs 1 to 4. */
        constexpr int middleLines[5] = { 0, 57, 36, 42, 52 };

        juce::int64 plainTicks (const Duration& d)
        {
            if (d.getValue() <= 0)
                return 0;

            juce::int64 t = (juce::int64) (4.0 / d.getValue() * 960.0);
            if (d.isDotted())
                t += t / 2;
            else if (d.isDoubleDotted())
                t += (t / 4) * 3;

            const auto enters = d.getDivisionType().getEnters();
            return enters != 0 ? t * d.getDivisionType().getTimes() / enters : 0;
        }

        /** Alteration of a step in a key: 1 natural, 2 sharp, 3 flat. */
        int keyAlter (int key, int step)
        {
            if (key >= 1 && key <= 7)
            {
                for (int i = 0; i < key; ++i)
                    if (sharpOrder[i] == step)
                        return 2;
            }
            else if (key >= 8 && key <= 14)
            {
                for (int i = 0; i < key - 7; ++i)
                    if (flatOrder[i] == step)
                        return 3;
            }

            return 1;
        }

        bool hasPointsEffect (const Voice& voice)
        {
            for (auto& note : voice.getNotes())
            {
                auto& effect = note->getEffect();
                if ((effect.getBend() != nullptr && ! effect.getBend()->getPoints().empty())
                     || effect.getTremoloBar() != nullptr)
                    return true;
            }
            return false;
        }
    }

    MeasureImpl::MeasureImpl (std::shared_ptr<MeasureHeader> h)
        : Measure (std::move (h))
    {
    }

    MeasureImpl::~MeasureImpl()
    {
        releaseImageBuffer();
    }

    void MeasureImpl::dropLayoutCache()
    {
        imageValid = false;
        releaseImageBuffer();
    }

    MeasureHeaderImpl* MeasureImpl::getHeaderImpl() const noexcept
    {
        return dynamic_cast<MeasureHeaderImpl*> (getHeader().get());
    }

    ScoreTrack* MeasureImpl::getScoreTrack() const noexcept
    {
        return dynamic_cast<ScoreTrack*> (getTrack());
    }

    MeasureImpl* MeasureImpl::getTrackMeasure (int offset) const
    {
        auto* track = getScoreTrack();
        if (track == nullptr)
            return nullptr;

        const auto index = getHeader()->getNumber() - 1 + offset;
        if (index < 0 || index >= track->getNumMeasures())
            return nullptr;

        return dynamic_cast<MeasureImpl*> (track->getMeasure (index).get());
    }

    int MeasureImpl::getKeyAccidentalCount (int keyCode) noexcept
    {
        const auto k = keyCode & ~minorKeyFlag;
        if (k >= 1 && k <= 7)   return k;
        if (k >= 8 && k <= 14)  return k - 7;
        return 0;
    }

    int MeasureImpl::getKnownClef() const noexcept
    {
        const auto c = getClef();
        return c >= trebleClef && c <= drumClef ? c : noClef;
    }

    bool MeasureImpl::isEmpty() const
    {
        for (auto& beat : getBeats())
            if (! beat->getVoice()->isEmpty() && beat->getVoice()->getNumNotes() > 0)
                return false;

        return true;
    }

    //==============================================================================
    void MeasureImpl::prepareHeaderLayout (LayoutBase& layout)
    {
        showClef = showKey = false;
        layout.getSongManager().getMeasureManager();

        auto* header = getHeaderImpl();
        if (header == nullptr)
            return;

        previous = getTrackMeasure (-1);
        next = getTrackMeasure (1);

        if (previous == nullptr || previous->getClef() != getClef())
        {
            showClef = true;
            header->clefWidth = juce::jmax (header->clefWidth, layout.px (38.0f));
        }

        auto* track = getScoreTrack();
        if (track == nullptr || track->getInstrument() != 0)
        {
            const auto key = getKeySignature() & ~minorKeyFlag;
            if (previous == nullptr || (previous->getKeySignature() & ~minorKeyFlag) != key)
            {
                showKey = true;
                header->keyWidth = juce::jmax (header->keyWidth, getKeyWidth (layout));
            }
        }

        const bool repeatAfterPrefix = header->isOpenRepeat()
            && (previous == nullptr || showKey || showClef || (header->displayFlags & MeasureHeaderImpl::showsTimeSignature) != 0);

        if (repeatAfterPrefix)
            header->displayFlags |= MeasureHeaderImpl::repeatAfterPrefix;
        else
            header->displayFlags &= ~MeasureHeaderImpl::repeatAfterPrefix;
    }

    int MeasureImpl::getKeyWidth (const LayoutBase& layout) const
    {
        if (! showKey)
            return 0;

        const auto count = getKeyAccidentalCount (getKeySignature())
                         + (previous != nullptr ? getKeyAccidentalCount (previous->getKeySignature()) : 0);
        return (int) std::lrint (count * 6.0f * layout.getScale());
    }

    void MeasureImpl::beginLayout (LayoutBase& layout)
    {
        auto& ts = getHeader()->getTimeSignature();
        beamSpan = (ts.getDenominator().getValue() == 8 && ts.getNumerator() % 3 == 0) ? 1440 : 960;
        annotationHeight = 0;
        contentFlags &= 0xC1;

        layout.getSongManager().getMeasureManager().fillMeasureGaps (this, getTrackMeasure (-1));

        if (! areBeatsSorted())
            sortBeats();

        accidentalState.fill (0);
        startsLine = false;
        groupBeats (layout);
    }

    void MeasureImpl::groupBeats (LayoutBase& layout)
    {
        voicesWithNotes = beatsWithNotes = beatWidthsSum = 0;
        beamGroups.clear();
        Duration shortest (0);
        bool haveShortest = false;
        juce::int64 minChordGap = 0;
        BeatImpl* previousChordBeat = nullptr;
        BeatImpl* previousBeat = nullptr;
        VoiceImpl* previousVoice = nullptr;
        const bool chordsShown = (layout.getFlags() & 0x60) != 0;
        auto* track = getScoreTrack();
        const auto numStrings = track != nullptr ? track->getNumStrings() : 0;
        const auto scale = layout.getScale();
        auto* header = getHeaderImpl();
        auto* manager = &layout.getSongManager();

        for (auto& beatPtr : getBeats())
        {
            auto* beat = dynamic_cast<BeatImpl*> (beatPtr.get());
            if (beat == nullptr)
                continue;

            beat->resetNoteRange();

            if (chordsShown && beat->getChord() != nullptr)
            {
                if (previousChordBeat != nullptr)
                {
                    const auto gap = std::abs (beat->getStart() - previousChordBeat->getStart());
                    minChordGap = minChordGap == 0 ? gap : juce::jmin (minChordGap, gap);
                }
                previousChordBeat = beat;
            }

            auto* voice = dynamic_cast<VoiceImpl*> (beat->getVoice());

            if (voice != nullptr && ! voice->isEmpty())
            {
                voice->resetLayout();

                // A zero-length beat is never the shortest: it would divide the width by zero.
                const auto ticks = plainTicks (beat->getDuration());
                if (ticks > 0 && (! haveShortest || plainTicks (shortest) >= ticks))
                {
                    shortest = beat->getDuration();
                    haveShortest = true;
                }

                if (voicesWithNotes == 0)
                    voicesWithNotes = 1;

                for (auto& note : voice->getNotes())
                {
                    // Notes on strings the track lacks are not laid out.
                    if (note->getString() < 1 || note->getString() > numStrings)
                        continue;

                    voice->addNoteToRange (*note);
                    beat->addNoteToRange (*note);
                }

                if (voice->getNumNotes() > 0 && voice->highestNote != nullptr)
                {
                    if (beamGroups.empty() || ! canBeamTogether (manager, previousVoice, voice))
                        beamGroups.push_back (std::make_shared<BeatGroup> (voice->getIndex()));

                    auto& group = *beamGroups.back();
                    group.addVoice (*voice, voice->highestNote, voice->lowestNote);
                    if (voice->getDirection() == 1 || voice->getDirection() == -1)
                        group.setDirection (voice->getDirection());
                    voice->beatGroup = &group;
                }

                const auto g = (layout.showsTablature() && hasPointsEffect (*voice)) ? layout.getStyleValue (17) * scale : 0.0f;
                voice->width = (int) std::lrint (24.0f * scale + g);
                voice->previousVoice = previousVoice;
                if (previousVoice != nullptr)
                    previousVoice->nextVoice = voice;
                previousVoice = voice;
            }

            beat->width = (voice == nullptr || voice->isEmpty()) ? -1 : voice->width;
            if (voice != nullptr && voice->hasSoundingNotes())
                ++beatsWithNotes;
            beatWidthsSum += beat->width;

            beat->previousBeat = previousBeat;
            beat->nextBeat = nullptr;
            if (previousBeat != nullptr)
            {
                previousBeat->nextBeat = beat;

                if (chordsShown && beat->getChord() != nullptr && previousBeat->getChord() != nullptr)
                {
                    const auto needed = layout.px ((float) layout.getStyleValue (10))
                                      + layout.px ((float) layout.getStyleValue (11)) * (numStrings + 1);
                    if (needed > previousBeat->width)
                    {
                        beatWidthsSum += needed - previousBeat->width;
                        previousBeat->width = needed;
                    }
                }
            }
            previousBeat = beat;

            if (header != nullptr)
                header->addToColumn (beat->getStart(), beat->width);
        }

        const auto clef = getKnownClef();

        for (auto& group : beamGroups)
        {
            if (group->getDirection() != 0)
                continue;

            if (voicesWithNotes >= 2)
                group->setDirection (group->getVoiceIndex() == 0 ? 1 : -1);
            else if (! layout.showsNotation())
                group->setDirection (-1);
            else if (clef == drumClef)
                group->setDirection (1);
            else
            {
                const auto middle = middleLines[clef >= 1 && clef <= 4 ? clef : 1];
                const auto sum = (group->highest != nullptr ? group->highest->getValue() : 0)
                               + (group->lowest != nullptr ? group->lowest->getValue() : 0);
                group->setDirection (sum > 2 * middle ? -1 : 1);
            }
        }

        // The measure keeps its own minimum; the shared header takes it only when aligned.
        {
            auto minWidth = haveShortest ? (int) std::lrint (scale * 24.0f * (960.0f / (float) plainTicks (shortest)))
                                         : (int) std::lrint (scale * 28.0f);

            if (chordsShown && minChordGap > 0)
                minWidth = juce::jmax (minWidth, (int) ((juce::int64) (layout.px ((float) layout.getStyleValue (10))
                                                                       + layout.px ((float) layout.getStyleValue (11)) * (numStrings + 1))
                                                        * 960 / minChordGap));
            minimumContentWidth = minWidth;
            if (header != nullptr && ! header->unaligned)
                header->minContentWidth = juce::jmax (header->minContentWidth, minWidth);
        }
    }

    bool MeasureImpl::canBeamTogether (SongManager*, const Voice* a, const Voice* b) const
    {
        if (a == nullptr || b == nullptr || a->isEmpty() || b->isEmpty()
             || a->getNumNotes() == 0 || b->getNumNotes() == 0
             || a->getBeat() == nullptr || b->getBeat() == nullptr)
            return false;

        const auto pa = a->getBeat()->getStart();
        const auto pb = b->getBeat()->getStart();

        if (a->getBeat()->getDuration().getValue() < 8 || b->getBeat()->getDuration().getValue() < 8)
            return pa == pb;

        const auto span = juce::jmax ((juce::int64) 1, beamSpan);
        const auto s = getHeader()->getStart();
        return (pa + span - s) / span == (pb + span - s) / span;
    }

    void MeasureImpl::finishLayout (LayoutBase& layout)
    {
        computeWidth (layout);
        layoutBeats (layout);
        laidOut = true;
        imageValid = false;
    }

    void MeasureImpl::computeWidth (LayoutBase& layout)
    {
        auto* header = getHeaderImpl();
        auto* track = getScoreTrack();
        int a = 0;

        if (layout.alignsTracks() && track != nullptr && layout.isTrackCollapsed (*track))
        {
            a = 20;
        }
        else if (header == nullptr || header->unaligned)
        {
            a = beatWidthsSum;
        }
        else
        {
            auto& beats = getBeats();
            for (size_t i = 0; i < beats.size(); ++i)
            {
                const auto b = i + 1 < beats.size() ? beats[i + 1]->getStart() : std::numeric_limits<juce::int64>::max();
                int sum = 0;
                for (auto& column : header->columns)
                    if (column.tick < b)
                        sum += column.width;

                if (auto* beat = dynamic_cast<BeatImpl*> (beats[i].get()))
                    beat->width = sum - a;
                a = sum;
            }
        }

        width = a + getPrefixWidth (layout)
              + (getHeader()->getCloseRepeat() != 0 ? 20 : 0)
              + layout.px (15.0f) + layout.px (15.0f);

        if (header != nullptr)
        {
            width = juce::jmax (width, header->labelWidth);
            header->commonWidth = juce::jmax (header->commonWidth, width);
        }
    }

    void MeasureImpl::layoutBeats (LayoutBase& layout)
    {
        auto x0 = getPrefixWidth (layout);
        lowestY = highestY = 0;
        tupletGroups.clear();
        auto* track = getScoreTrack();
        const auto numStrings = track != nullptr ? track->getNumStrings() : 0;
        std::vector<BeatImpl*> collected;
        std::shared_ptr<DivisionGroup> open;

        auto markUnfinished = [&collected]
        {
            for (auto* b : collected)
                b->extraFlags |= BeatImpl::unfinishedTupletFlag;
            collected.clear();
        };

        for (auto& beatPtr : getBeats())
        {
            auto* beat = dynamic_cast<BeatImpl*> (beatPtr.get());
            if (beat == nullptr)
                continue;

            beat->resetLanes (layout);
            beat->clearEffectFlags();
            beat->extraFlags = 0;
            beat->x = x0;

            auto* voice = dynamic_cast<VoiceImpl*> (beat->getVoice());

            if (voice != nullptr && ! voice->isEmpty())
            {
                for (auto& note : voice->getNotes())
                {
                    beat->mergeNoteEffectFlags (&note->getEffect());
                    if (note->getString() < 1 || note->getString() > numStrings)
                        continue;

                    if (auto* noteImpl = dynamic_cast<NoteImpl*> (note.get()))
                        noteImpl->layout (layout);
                }

                voice->layoutRhythm (layout);

                if (! layout.showsNotation() || voice->getNumNotes() == 0)
                {
                    lowestY = juce::jmax (lowestY, voice->stemBottom);
                    highestY = juce::jmin (highestY, voice->stemTop);
                }
            }

            auto& division = beat->getDuration().getDivisionType();

            if (division.getEnters() == 1 && division.getTimes() == 1)
            {
                markUnfinished();
                open.reset();
            }
            else
            {
                contentFlags |= hasTuplet;

                if (open != nullptr && ! open->hasSameRatio (*beat))
                {
                    markUnfinished();
                    open.reset();
                }

                if (open == nullptr)
                {
                    open = std::make_shared<DivisionGroup> (*beat);
                    collected.push_back (beat);
                    if (open->tryAdd (*beat))
                    {
                        tupletGroups.push_back (open);
                        open.reset();
                        collected.clear();
                    }
                }
                else if (open->tryAdd (*beat))
                {
                    tupletGroups.push_back (open);
                    open.reset();
                    collected.clear();
                }
                else
                {
                    collected.push_back (beat);
                }
            }

            const auto annotation = beat->getAnnotationFlags();
            if ((annotation & 0x6000) != 0)                                   contentFlags |= hasBendLane;
            if (beat->getChord() != nullptr)                                  contentFlags |= hasChord;
            if (beat->getText() != nullptr)                                   contentFlags |= hasText;
            if (layout.showsTablature() && beat->getPickStroke() != 0)        contentFlags |= hasPickStroke;

            if ((annotation & 0x6) != 0)
                accentLaneHeight = juce::jmax (accentLaneHeight, layout.px ((float) layout.getStyleValue (15)));

            annotationHeight = juce::jmax (annotationHeight, beat->computeLaneHeights (layout));
            x0 += beat->width;
        }

        // Beats collected for a tuplet the measure never closes stay unfinished.
        markUnfinished();

        if (layout.showsNotation())
            for (auto& group : beamGroups)
                extendForStem (layout, *group);
    }

    void MeasureImpl::extendForStem (LayoutBase& layout, const BeatGroup& group)
    {
        const auto u = layout.px ((float) layout.staffLineSpacing) / 8.0;

        for (auto* note : { group.highest, group.lowest })
        {
            auto* noteImpl = dynamic_cast<NoteImpl*> (note);
            if (noteImpl == nullptr)
                continue;

            const auto y0 = (double) noteImpl->getHeadTop (layout);

            if (group.getDirection() == 1)
            {
                lowestY = juce::jmax (lowestY, (int) y0);
                if (y0 - 28 * u < highestY)
                    highestY = juce::jmin (highestY, (int) (y0 - 28 * u - 2));
            }
            else
            {
                if (y0 + 35 * u > lowestY)
                    lowestY = (int) (y0 + 35 * u + 2);
                highestY = juce::jmin (highestY, (int) y0);
            }
        }
    }

    int MeasureImpl::contributeRowHeights (LayoutBase& layout, SpacingTrack& rows)
    {
        auto& controller = layout.getController();
        auto& header = *getHeader();
        const auto flags = layout.getFlags();

        if ((flags & 0x100) != 0 && (controller.isLoopStart (header) || controller.isLoopEnd (header)))
        {
            rows.growRow (SpacingTrack::loopLane, layout.px ((float) layout.getStyleValue (23)));
            rows.growRow (SpacingTrack::loopLaneBelow, layout.px ((float) layout.getStyleValue (23)));
        }

        if ((flags & 0x200) != 0 && header.hasMarker())
            rows.growRow (SpacingTrack::markerLane, layout.px ((float) layout.bottomGap));

        if ((contentFlags & hasChord) != 0)
            rows.growRow (SpacingTrack::chordLane, ((flags & 0x40) != 0 ? layout.px ((float) layout.getStyleValue (11)) * 7 : 0)
                                                     + ((flags & 0x20) != 0 ? layout.px (15.0f) : 0));

        if ((contentFlags & hasText) != 0)          rows.growRow (SpacingTrack::textLane, layout.px ((float) layout.getStyleValue (20)));
        if ((contentFlags & hasPickStroke) != 0)    rows.growRow (SpacingTrack::pickLane, layout.px ((float) layout.getStyleValue (21)));
        if (header.getAlternateEndings() != 0)      rows.growRow (SpacingTrack::endingLane, layout.px ((float) layout.getStyleValue (14)));
        if ((contentFlags & hasTuplet) != 0)        rows.growRow (SpacingTrack::tupletLane, layout.px ((float) layout.getStyleValue (18)));
        if ((contentFlags & hasBendLane) != 0)      rows.growRow (SpacingTrack::bendLane, layout.px ((float) layout.getStyleValue (17)));
        if (accentLaneHeight > 0)                   rows.growRow (SpacingTrack::accentLane, accentLaneHeight);
        if (annotationHeight > 0)                   rows.growRow (SpacingTrack::effectLanes, annotationHeight);

        const auto dynamics = layout.px ((float) layout.getStyleValue (19));
        rows.growRow (SpacingTrack::dynamicsLane, dynamics);
        return dynamics;
    }

    void MeasureImpl::setRowStack (std::shared_ptr<SpacingTrack> rows)
    {
        if (rowStack == nullptr || rows == nullptr
             || rowStack->getRowTop (8) != rows->getRowTop (8)
             || rowStack->getRowTop (18) != rows->getRowTop (18)
             || rowStack->getRowTop (13) != rows->getRowTop (13))
            imageValid = false;

        rowStack = std::move (rows);
    }

    int MeasureImpl::getRowTop (int row) const noexcept
    {
        return rowStack != nullptr ? rowStack->getRowTop (row) : 0;
    }

    int MeasureImpl::getAccidental (int v, bool update)
    {
        // Values outside MIDI have no accidental and never reach the state table.
        if (v < 0 || v > 127)
            return 0;

        const auto pc = v % 12;
        const auto octave = v / 12;
        const bool black = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
        const auto key = getKeySignature() & ~minorKeyFlag;
        const bool flatKey = key > 7;
        const auto step = flatKey ? flatSteps[pc] : sharpSteps[pc];
        const bool altered = keyAlter (key, step) == (flatKey ? 3 : 2);
        auto& flag = accidentalState[(size_t) (octave * 7 + step)];
        const auto sign = ! black ? 1 : (flatKey ? 3 : 2);

        if (black == altered)
        {
            if (flag == 0)
                return 0;
            if (update)
                flag = 0;
            return sign;
        }

        if (flag != 0)
            return 0;
        if (update)
            flag = 1;
        return sign;
    }

    int MeasureImpl::getPrefixWidth (const LayoutBase& layout) const
    {
        auto* header = getHeaderImpl();
        return header != nullptr ? header->getPrefixWidth (layout, *this) : 0;
    }

    int MeasureImpl::getDrawnWidth (const LayoutBase& layout) const
    {
        auto* header = getHeaderImpl();
        return (! layout.alignsTracks() || header == nullptr) ? width : header->getAlignedWidth (layout);
    }

    juce::Rectangle<int> MeasureImpl::getBounds (const LayoutBase& layout) const
    {
        return { x, y, getDrawnWidth (layout) + stretch, getTrack() != nullptr ? layout.getPlacedHeight (getTrack()->getNumber()) : 0 };
    }

    int MeasureImpl::getBeatX (const Beat& beat) const
    {
        const auto barTicks = getHeader()->getTimeSignature().getBarTicks();
        if (barTicks <= 0)
            return 0;

        return (int) ((juce::int64) stretch * (beat.getStart() - getHeader()->getStart()) / barTicks);
    }

    //==============================================================================
    MeasureImageBuffer& MeasureImpl::getImageBuffer()
    {
        if (imageBuffer == nullptr)
            imageBuffer = std::make_unique<MeasureImageBuffer>();
        return *imageBuffer;
    }

    bool MeasureImpl::needsRepaint() const
    {
        return imageBuffer == nullptr || imageBuffer->image == nullptr || imageBuffer->image->isReleased();
    }

    void MeasureImpl::releaseImageBuffer()
    {
        if (imageBuffer != nullptr)
            imageBuffer->release();
    }

    void MeasureImpl::releaseChordImages()
    {
        for (auto& beat : getBeats())
            if (auto* chord = dynamic_cast<ChordImpl*> (beat->getChord().get()))
                chord->releaseImage();
    }
}

//==============================================================================
#include "score/layout/LyricImpl.h"
#include "score/layout/ScoreTextImpl.h"
#include "score/model/Marker.h"
#include "score/model/Song.h"
#include "score/views/painter/GraphicImage.h"
#include "score/views/painter/GraphicsPainter.h"

namespace pvl
{
    namespace
    {
        /** Key-signature glyph positions in half spaces below the top line, by clef 1 to 4. */
        constexpr int sharpPositions[4][7] = { { 1, 4, 0, 3, 6, 2, 5 }, { 3, 6, 2, 5, 8, 4, 7 },
                                               { 7, 3, 6, 2, 5, 1, 4 }, { 2, 5, 1, 4, 7, 3, 6 } };
        constexpr int flatPositions[4][7]  = { { 5, 2, 6, 3, 7, 4, 8 }, { 7, 4, 8, 5, 9, 6, 10 },
                                               { 4, 1, 5, 2, 6, 3, 7 }, { 6, 3, 7, 4, 8, 5, 9 } };

        int sharpsOf (int key)  { key &= ~Measure::minorKeyFlag; return key >= 1 && key <= 7 ? key : 0; }
        int flatsOf (int key)   { key &= ~Measure::minorKeyFlag; return key >= 8 && key <= 14 ? key - 7 : 0; }
    }

    juce::String MeasureImpl::getEndingText (int mask)
    {
        juce::StringArray parts;
        for (int n = 1; n <= 8; ++n)
            if ((mask & (1 << (n - 1))) != 0)
                parts.add (juce::String (n) + ".");
        return parts.joinIntoString (" ");
    }

    void MeasureImpl::paint (LayoutBase& layout, Painter& painter, bool first, bool last, bool collapsed, bool fillBackground)
    {
        isFirst = first;
        isLast = last;
        offScreen = false;

        auto& resources = layout.getResources();
        auto& controller = layout.getController();
        const auto W = getDrawnWidth (layout);
        const auto u = W + stretch;
        auto* track = getTrack();
        const auto v = collapsed ? (track != nullptr ? layout.getPlacedHeight (track->getNumber()) : 0)
                                 : (rowStack != nullptr ? rowStack->getTotalHeight() : 0);
        const bool caching = layout.usesImageCache();

        if (! caching || needsRepaint() || ! imageValid)
        {
            // The fills go to the measure's place in the view, with or without the image cache.
            if (fillBackground)
                painter.fillRect ((float) x, (float) y, (float) u, (float) v, resources.getColour (1));
            if (controller.isLoopEnabled() && ! controller.isInLoop (*getHeader()))
                painter.fillRect ((float) x, (float) y, (float) u, (float) v, resources.getColour (3));
            if (controller.isSelectedMeasure (*this))
                painter.fillRect ((float) x, (float) y, (float) u, (float) v, resources.getColour (2));

            paintedWidth = u;
            paintedHeight = v;

            if (caching && u > 0 && v > 0)
            {
                auto& buffer = getImageBuffer();
                buffer.release();
                buffer.width = u;
                buffer.height = v;
                buffer.image = painter.createImage (u, v, resources.getColour (1), false);
                if (buffer.image != nullptr)
                    buffer.painter = buffer.image->createPainter();

                if (buffer.painter != nullptr)
                {
                    paintBody (layout, *buffer.painter, 0, 0, u, v, collapsed);
                    imageValid = true;
                }
            }
            else
            {
                paintBody (layout, painter, x, y, u, v, collapsed);
                imageValid = true;
            }
        }

        if (caching && imageBuffer != nullptr && imageBuffer->image != nullptr)
        {
            const auto rowOffset = getRowTop (4);
            painter.setFillColour (resources.getColour (1));
            painter.drawImageSection (imageBuffer->image, 0, rowOffset, imageBuffer->width, imageBuffer->height - rowOffset,
                                      x, y + rowOffset, imageBuffer->width, imageBuffer->height - rowOffset);
        }

        if (collapsed)
            return;

        drawMarker (layout, painter, x, y);
        drawTupletBrackets (layout, painter, x, y);
        drawBeatTexts (layout, painter, x, y);
        drawTempo (layout, painter, x, y);
        drawTripletFeel (layout, painter, x, y);
        drawBarlines (layout, painter, x, y);
        drawAlternateEndings (layout, painter, x, y);

        if (controller.isLoopEnabled() && (layout.getFlags() & LayoutBase::loopMarkersFlag) != 0)
            drawLoopBrackets (layout, painter, x, y);
    }

    void MeasureImpl::drawMarker (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        auto& marker = getHeader()->getMarker();
        if ((layout.getFlags() & LayoutBase::markersFlag) == 0 || marker == nullptr)
            return;

        auto& resources = layout.getResources();
        painter.setFont (resources.getFont (5));
        painter.setColour (resources.getColour (0));
        painter.setFillColour (resources.getColour (1));
        painter.drawTextTransparent (marker->getText(), (float) (X + getPrefixWidth (layout) + layout.px (15.0f)) - 10 * layout.getScale(),
                                     (float) (Y + getRowTop (SpacingTrack::markerLane)));
    }

    namespace
    {
        /** The top of the legends: above the first staff shown. */
        int legendBaseY (LayoutBase& layout, const MeasureImpl& measure, int Y)
        {
            const auto gap = juce::jmax (layout.px ((float) layout.staffLineSpacing), layout.px ((float) layout.tabLineSpacing));
            if (layout.showsNotation())     return Y + measure.getRowTop (SpacingTrack::staff) - gap;
            if (layout.showsTablature())    return Y + measure.getRowTop (SpacingTrack::tab) - gap;
            return Y;
        }
    }

    void MeasureImpl::drawTempo (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        auto* header = getHeaderImpl();
        if (header == nullptr || (header->displayFlags & MeasureHeaderImpl::showsTempo) == 0)
            return;

        auto& resources = layout.getResources();
        const auto s = layout.getScale();
        const auto y0 = legendBaseY (layout, *this, Y);
        const auto nx = X + layout.px (15.0f);
        const auto ny = y0 - layout.px (17.5f) - 2;

        painter.setFont (resources.getFont (0));
        painter.setColour (resources.getColour (0));
        painter.setFillColour (resources.getColour (0));

        if (layout.usesPrerenderedImages() && resources.quarterNote != nullptr)
            painter.drawImageAtInt (resources.quarterNote, nx, ny);
        else if (auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter))
            glyphs->drawQuarterNoteSymbol (nx, ny, 5 * s);

        painter.setFillColour (resources.getColour (1));
        painter.drawTextTransparent (" = " + juce::String (header->getTempoValue()), (float) nx + 6.65f * s + 1,
                                     (float) y0 - painter.getFontHeight() - s);
    }

    void MeasureImpl::drawTripletFeel (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        auto* header = getHeaderImpl();
        if (header == nullptr || (header->displayFlags & MeasureHeaderImpl::showsTripletFeel) == 0)
            return;

        // The legend's figures: left = right, each swung or straight, eighths or sixteenths.
        const auto feel = header->getTripletFeel();
        const auto previousFeel = previous != nullptr ? previous->getHeader()->getTripletFeel() : MeasureHeader::noTripletFeel;
        bool sixteenths, leftSwung;

        if (feel == MeasureHeader::tripletFeelEighth)           { sixteenths = false; leftSwung = false; }
        else if (feel == MeasureHeader::tripletFeelSixteenth)   { sixteenths = true;  leftSwung = false; }
        else if (previousFeel == MeasureHeader::tripletFeelEighth)     { sixteenths = false; leftSwung = true; }
        else if (previousFeel == MeasureHeader::tripletFeelSixteenth)  { sixteenths = true;  leftSwung = true; }
        else return;

        auto& resources = layout.getResources();
        const auto s = layout.getScale();
        const auto a = 5.0f * s;
        const auto h = 1.33f * a + 1.5f * a;
        const auto b = ((header->displayFlags & MeasureHeaderImpl::showsTempo) != 0 ? layout.px (45.0f) : 0) + X + layout.px (15.0f);
        const auto y0 = legendBaseY (layout, *this, Y);

        painter.setFont (resources.getFont (0));
        painter.setColour (resources.getColour (0));
        painter.setFillColour (resources.getColour (1));
        painter.drawTextTransparent (" = ", (float) b + h, (float) y0 - painter.getFontHeight() - s);
        painter.setFillColour (resources.getColour (0));

        const auto wt = painter.getTextWidth (" = ");
        auto figureY = [&] (bool swung) { return y0 - (int) std::lrint ((swung ? 4.5f : 3.5f) * a) - 2; };
        auto draw = [&] (bool swung, int fx)
        {
            auto& images = resources;
            if (layout.usesPrerenderedImages())
            {
                auto& image = sixteenths ? (swung ? images.swungSixteenths : images.straightSixteenths)
                                         : (swung ? images.swungEighths : images.straightEighths);
                if (image != nullptr)
                    painter.drawImageAtInt (image, fx, figureY (swung));
                return;
            }

            if (auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter))
            {
                if (sixteenths)
                    swung ? glyphs->drawSixteenthTripletFeelSymbol (fx, figureY (swung), a) : glyphs->drawSixteenthPairSymbol (fx, figureY (swung), a);
                else
                    swung ? glyphs->drawEighthTripletFeelSymbol (fx, figureY (swung), a) : glyphs->drawEighthPairSymbol (fx, figureY (swung), a);
            }
        };

        draw (leftSwung, b);
        draw (! leftSwung, (int) wt + (int) std::lrint (h) + b);
    }

    void MeasureImpl::drawLoopBrackets (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        auto& controller = layout.getController();
        const bool start = controller.isLoopStart (*getHeader());
        const bool end = controller.isLoopEnd (*getHeader());
        if (! start && ! end)
            return;

        const auto s = layout.getScale();
        const auto w = (float) layout.px ((float) layout.getStyleValue (23)) - s;
        const auto top = (float) (Y + getRowTop (SpacingTrack::loopLane)) - w;
        const auto bottom = (float) (Y + getRowTop (SpacingTrack::loopLaneBelow)) + w;
        auto& resources = layout.getResources();

        if (start)
            drawLoopBracket (painter, (float) X, top, bottom, w, s, 1, resources.getColour (11));
        if (end)
            drawLoopBracket (painter, (float) (X + stretch + getDrawnWidth (layout)), top, bottom, w, s, -1, resources.getColour (12));
    }

    void MeasureImpl::drawLoopBracket (Painter& painter, float bx, float top, float bottom, float w, float s, int sign, juce::Colour colour)
    {
        const auto k = (float) sign;
        painter.setFillColour (colour);
        painter.beginPath (pathFill);
        painter.moveTo (bx, top);
        painter.lineTo (bx + 2.5f * k * w, top);
        painter.lineTo (bx + 2 * k * s, top + 1.25f * w);
        painter.lineTo (bx + 2 * k * s, bottom - 1.25f * w);
        painter.lineTo (bx + 2.5f * k * w, bottom);
        painter.lineTo (bx, bottom);
        painter.closePath();
        painter.endPath();
    }

    bool MeasureImpl::isSelected (LayoutBase& layout)
    {
        return layout.getController().isSelectedMeasure (*this);
    }

    void MeasureImpl::drawMeasureHighlight (LayoutBase& layout, Painter& painter, juce::Colour colour)
    {
        const auto h = getTrack() != nullptr ? layout.getPlacedHeight (getTrack()->getNumber()) : 0;
        const auto W = getDrawnWidth (layout);
        const juce::Rectangle<float> area ((float) x + 2, (float) y + (float) h / 8.0f, (float) (W + stretch - 4), (float) h - (float) h / 4.0f);
        const auto darker = juce::Colour::fromRGBA ((juce::uint8) (colour.getRed() * 0.71428573f), (juce::uint8) (colour.getGreen() * 0.71428573f),
                                                    (juce::uint8) (colour.getBlue() * 0.71428573f),
                                                    (juce::uint8) juce::jmin (255, colour.getAlpha() * 2));
        painter.fillRect (area.getX(), area.getY(), area.getWidth(), area.getHeight(), colour);
        painter.drawRect (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 1.0f, darker);
    }

    void MeasureImpl::drawCaret (LayoutBase& layout, Painter& painter, const Beat* beat, bool wholeMeasure)
    {
        if (! isSelected (layout))
            return;

        const auto colour = layout.getResources().getColour (9);

        if (wholeMeasure || beat == nullptr)
        {
            drawMeasureHighlight (layout, painter, colour);
            return;
        }

        auto* impl = dynamic_cast<const BeatImpl*> (beat);
        if (impl == nullptr)
            return;

        const auto s = layout.getScale();
        const auto darker = juce::Colour::fromRGBA ((juce::uint8) (colour.getRed() * 0.71428573f), (juce::uint8) (colour.getGreen() * 0.71428573f),
                                                    (juce::uint8) (colour.getBlue() * 0.71428573f), colour.getAlpha());
        const auto cx = (float) (x + layout.px (15.0f) + impl->x + impl->getStretchShare()) - 6 * s;
        const auto caretWidth = layout.getCaretWidth();
        const auto top = (float) (y + getRowTop (SpacingTrack::topSpacer) + 2);
        const auto height = (float) (getRowTop (SpacingTrack::caretBottom) - getRowTop (SpacingTrack::topSpacer) - 2);
        painter.fillRect (cx, top, caretWidth + 9.6f * s, height, colour);
        painter.drawRect (cx, top, caretWidth + 9.6f * s, height, 1.0f, darker);
    }

    void MeasureImpl::paintBody (LayoutBase& layout, Painter& painter, int X, int Y, int u, int v, bool collapsed)
    {
        if (collapsed)
        {
            auto* track = getTrack();
            const auto colour = juce::Colour (track != nullptr ? track->getColour() : 0xFF808080);
            const auto by = (float) Y + (float) v / 4.0f;
            const auto bh = (float) v / 2.0f;

            if (! isEmpty())
                painter.fillRect ((float) X + bh / 4, by + bh / 4, (float) u - bh / 2, bh / 2, colour.withAlpha ((juce::uint8) 0x66));

            painter.setColour (colour.withAlpha ((juce::uint8) 0xB2));
            painter.setLineWidth (1.0f);
            painter.drawLine ((float) X, by, (float) (X + u), by);
            painter.drawLine ((float) X, by + bh, (float) (X + u), by + bh);
            painter.drawLine ((float) X, by, (float) X, by + bh);
            if (isLast)
                painter.drawLine ((float) (X + u), by, (float) (X + u), by + bh);
            return;
        }

        drawStaffLines (layout, painter, X, Y, u);
        drawTimeSignature (layout, painter, X, Y);
        drawClef (layout, painter, X, Y);
        drawKeySignature (layout, painter, X, Y);
        drawBeats (layout, painter, X, Y);
    }

    void MeasureImpl::drawStaffLines (LayoutBase& layout, Painter& painter, int X, int Y, int length)
    {
        if (length < 1)
            return;

        auto& resources = layout.getResources();
        const auto sp = layout.px ((float) layout.staffLineSpacing);
        const auto tp = layout.px ((float) layout.tabLineSpacing);
        painter.setLineWidth (layout.getScale());
        painter.setColour (resources.getColour (5));

        if (layout.showsNotation())
        {
            const auto top = Y + getRowTop (8);
            for (int i = 0; i < 5; ++i)
                painter.drawHorizontalLine ((float) (top + i * sp), (float) X, (float) (X + length));
        }

        if (layout.showsTablature())
        {
            auto* track = getScoreTrack();
            const auto top = Y + getRowTop (18);
            for (int i = 0; i < (track != nullptr ? track->getNumStrings() : 0); ++i)
            {
                if (const auto colour = layout.getStringColour (i + 1); colour != 0)
                    painter.setColour (juce::Colour (colour).withAlpha ((juce::uint8) 0x8C));
                else
                    painter.setColour (resources.getColour (5));
                painter.drawHorizontalLine ((float) (top + i * tp), (float) X, (float) (X + length));
            }
        }

        painter.setLineWidth (1.0f);
    }

    void MeasureImpl::drawClef (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);
        if (glyphs == nullptr || ! showClef)
            return;

        const auto s = layout.getScale();
        const auto L = (float) layout.px ((float) layout.staffLineSpacing);
        const auto ink = layout.getResources().getColour (0);
        painter.setColour (ink);
        painter.setFillColour (ink);

        // Unknown clef codes draw no clef.
        const auto clef = getKnownClef();

        if (layout.showsNotation() && clef != noClef)
        {
            const auto x0 = X + layout.px (14.0f);
            const auto y0 = Y + getRowTop (8);

            if (clef == drumClef)
            {
                painter.fillRect ((float) x0 + L, (float) y0 + L, 0.5f * L, 2.2f * L);
                painter.fillRect ((float) x0 + 2.25f * L, (float) y0 + L, 0.5f * L, 2.2f * L);
            }
            else
            {
                painter.beginPath (pathFill);
                glyphs->drawClef (clef, x0, y0, L);
                painter.endPath();
            }
        }

        auto* track = getScoreTrack();
        if (layout.showsTablature() && track != nullptr && track->getInstrument() != 0 && track->getNumStrings() > 1)
        {
            const auto T = (float) layout.px ((float) layout.tabLineSpacing);
            const auto top = (float) (Y + getRowTop (18));
            painter.beginPath (pathFill);
            glyphs->drawTabSign ((float) X + 14 * s, top + L / 2, (float) (track->getNumStrings() - 1) * L / 3.00866f);
            painter.endPath();

            juce::StringArray names;
            track->getStringNames (names, false);
            auto font = layout.getResources().getFont (2);
            font.setHeight (juce::jmax (1.0f, (float) layout.tabLineSpacing * s));
            painter.setFont (font);
            painter.setFillColour (layout.getResources().getColour (1));

            for (int i = 0; i < names.size(); ++i)
                painter.drawTextTransparent (names[i], (float) X + 36 * s, top - T / 2 + (float) i * T);
        }
    }

    std::vector<MeasureImpl::KeySign> MeasureImpl::getKeySignatureSigns() const
    {
        std::vector<KeySign> signs;
        const auto clef = getKnownClef();
        const auto key = getKeySignature() & ~minorKeyFlag;

        // Unknown key codes and clefs without key positions draw no key.
        if (clef < trebleClef || clef > altoClef || key > 14)
            return signs;

        const auto previousKey = previous != nullptr ? previous->getKeySignature() : 0;
        const auto c = (size_t) clef - 1;

        for (int i = sharpsOf (key); i < sharpsOf (previousKey); ++i)   signs.push_back ({ 1, sharpPositions[c][i] });
        for (int i = flatsOf (key); i < flatsOf (previousKey); ++i)     signs.push_back ({ 1, flatPositions[c][i] });
        for (int i = 0; i < sharpsOf (key); ++i)                        signs.push_back ({ 2, sharpPositions[c][i] });
        for (int i = 0; i < flatsOf (key); ++i)                         signs.push_back ({ 3, flatPositions[c][i] });
        return signs;
    }

    void MeasureImpl::drawKeySignature (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        auto* glyphs = dynamic_cast<GraphicsPainter*> (&painter);
        if (glyphs == nullptr || ! layout.showsNotation() || ! showKey)
            return;

        const auto signs = getKeySignatureSigns();
        if (signs.empty())
            return;

        const auto d = (float) layout.px ((float) layout.staffLineSpacing);
        auto gx = (float) (X + 10 + (getHeaderImpl() != nullptr ? getHeaderImpl()->getClefAllowance (layout, *this) : 0));
        const auto top = (float) (Y + getRowTop (8));

        painter.setFillColour (layout.getResources().getColour (0));
        painter.beginPath (pathFill);

        for (auto& sign : signs)
        {
            const auto gy = top + (float) (sign.position - 1) * d / 2;
            if (sign.kind == 1)         glyphs->drawNaturalSign (gx, gy, d);
            else if (sign.kind == 2)    glyphs->drawSharpSign (gx, gy, d);
            else                        glyphs->drawFlatSign (gx, gy, d);
            gx += 0.75f * d;
        }

        painter.endPath();
    }

    void MeasureImpl::drawTimeSignature (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        auto* header = getHeaderImpl();
        auto* track = getScoreTrack();
        if (header == nullptr || track == nullptr || (header->displayFlags & MeasureHeaderImpl::showsTimeSignature) == 0)
            return;

        int row, height;
        if (layout.showsNotation())         { row = 8;  height = track->getNotationHeight(); }
        else if (layout.showsTablature())   { row = 18; height = track->getTablatureHeight(); }
        else return;

        auto& resources = layout.getResources();
        painter.setFont (resources.getFont (2));
        painter.setColour (resources.getColour (0));
        painter.setFillColour (resources.getColour (1));

        const auto tx = (float) (X + layout.px (15.0f) + layout.px (5.0f) + header->getClefAllowance (layout, *this)
                                 + header->getKeyAllowance (layout, *this));
        const auto m = (float) (Y + getRowTop (row) + height / 2);
        painter.drawTextTransparent (juce::String (header->getNumerator()), tx, m - painter.getFontHeight());
        painter.drawTextTransparent (juce::String (header->getDenominatorValue()), tx, m);
    }

    void MeasureImpl::drawBeats (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        for (auto& beat : getBeats())
            if (auto* impl = dynamic_cast<BeatImpl*> (beat.get()))
                impl->paint (layout, painter, X + layout.px (15.0f), Y);
    }

    void MeasureImpl::drawBeatTexts (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        for (auto& beat : getBeats())
            if (auto* text = dynamic_cast<ScoreTextImpl*> (beat->getText().get()))
                text->paint (layout, painter, X + layout.px (15.0f), Y);
    }

    void MeasureImpl::drawBarlines (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        auto* track = getScoreTrack();
        if (track == nullptr)
            return;

        const auto L = (float) layout.px ((float) layout.staffLineSpacing);
        const auto T = (float) layout.px ((float) layout.tabLineSpacing);

        if (layout.showsNotation())
        {
            const auto top = (float) (Y + getRowTop (8));
            const auto bottom = top + 4 * L;
            float extra = 0;
            if (layout.showsTablature() && (getHeader()->getNumber() == 1 || startsLine))
                extra = (float) (Y + getRowTop (18)) - bottom;
            drawMeasureLines (layout, painter, X, top, bottom, extra, true);
        }

        if (layout.showsTablature())
        {
            const auto top = (float) (Y + getRowTop (18));
            const auto bottom = top + (float) (track->getNumStrings() - 1) * T;
            drawMeasureLines (layout, painter, X, top, bottom, 0, ! layout.showsNotation());
        }

        if (isFirst)
            drawSystemBrace (layout, painter, X, Y);
    }

    void MeasureImpl::drawSystemBrace (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        auto* track = getScoreTrack();
        if (track == nullptr)
            return;

        const auto s = layout.getScale();
        const auto L = (float) layout.px ((float) layout.staffLineSpacing);
        const auto T = (float) layout.px ((float) layout.tabLineSpacing);
        const auto staffTop = (float) (Y + getRowTop (SpacingTrack::staff));
        const auto tabTop = (float) (Y + getRowTop (SpacingTrack::tab));
        const auto tabBottom = tabTop + (float) (track->getNumStrings() - 1) * T;
        auto& resources = layout.getResources();

        painter.setColour (resources.getColour (0));
        painter.setFillColour (resources.getColour (0));

        if (layout.showsNotation() && layout.showsTablature())
        {
            // A bracket with curled ends that joins the staff and the tablature of the line.
            const auto m = s, o = 3 * m, u = 8 * m, w = 4 * m;
            const auto A = 0.3f * w, C = 0.6f * w;
            const auto r = (float) X - o - 2 * m;
            const auto t = staffTop - 14 * m;
            const auto D = t + 0.6f * o;
            const auto B = tabBottom + 12 * m;
            const auto E = B - 0.6f * o;

            painter.beginPath (pathFill);
            painter.moveTo (r, t);
            painter.cubicTo (r + u / 2, t - A, r + 0.75f * u, t - C, r + u, t - w);
            painter.cubicTo (r + 0.75f * u, D - C, r + u / 2, D - A, r + o, D);
            painter.lineTo (r + o, E);
            painter.cubicTo (r + u / 2, E + A, r + 0.75f * u, E + C, r + u, B + w);
            painter.cubicTo (r + 0.75f * u, B + C, r + u / 2, B + A, r, B);
            painter.lineTo (r, t);
            painter.endPath();
        }
        else if (getHeader()->getNumber() == 1 && (layout.showsNotation() || layout.showsTablature()))
        {
            const auto top = layout.showsNotation() ? staffTop : tabTop;
            const auto bottom = layout.showsNotation() ? staffTop + 4 * L : tabBottom;
            painter.fillRect ((float) X - 4 * s, top, 3 * s, bottom + s - top);
        }
    }

    void MeasureImpl::drawMeasureLines (LayoutBase& layout, Painter& painter, int X, float top, float bottom,
                                        float extra, bool withNumber)
    {
        auto& resources = layout.getResources();
        auto* header = getHeaderImpl();
        const auto s = layout.getScale();
        const auto g = s;
        const auto thick = juce::jmax (3 * g, 1.0f);
        const auto dot = juce::jmax (4 * g, 1.0f);
        const auto mid = top + (bottom - top) / 2;
        const auto right = (float) (X + getDrawnWidth (layout));
        const auto S = (float) stretch;
        const auto dotOffset = thick + 4 * g + 1;

        painter.setFont (resources.getFont (0));

        if (withNumber)
        {
            painter.setFillColour (resources.getColour (1));
            painter.setColour (resources.getColour (4));
            painter.drawTextTransparent (juce::String (getHeader()->getNumber()), (float) X + g, top - painter.getFontHeight() - g);
        }

        painter.setFillColour (resources.getColour (0));
        painter.setColour (resources.getColour (0));
        painter.setLineWidth (1.0f);
        painter.drawLine ((float) X, top, (float) X, bottom + extra + g);

        if (getHeader()->isOpenRepeat())
        {
            auto ox = (float) X;
            if (header != nullptr && (header->displayFlags & MeasureHeaderImpl::repeatAfterPrefix) != 0)
                ox = (float) (X + getPrefixWidth (layout) - layout.px (15.0f));

            painter.fillRect (ox, top, thick, bottom + g - top);
            painter.drawLine (ox + thick + g + 1, top, ox + thick + g + 1, bottom + g);
            painter.fillEllipse (ox + dotOffset, mid - dotOffset - dot / 2, dot, dot);
            painter.fillEllipse (ox + dotOffset, mid + dotOffset - dot / 2, dot, dot);
        }

        const auto numHeaders = getHeader()->getSong() != nullptr ? (int) getHeader()->getSong()->getMeasureHeaders().size() : 0;
        const auto closeCount = getHeader()->getCloseRepeat();

        if (closeCount != 0 || (numHeaders > 0 && getHeader()->getNumber() == numHeaders))
        {
            painter.drawLine (right + S - (thick + 2 * g + 1), top, right + S - (thick + 2 * g + 1), bottom + g);
            painter.fillRect (right + S - thick, top, thick, bottom + g - top);

            if (closeCount != 0)
            {
                const auto dx = right + S - (thick + 4 * g + 1 + dot);
                painter.fillEllipse (dx, mid - dotOffset - dot / 2, dot, dot);
                painter.fillEllipse (dx, mid + dotOffset - dot / 2, dot, dot);

                if (withNumber && closeCount > 1)
                {
                    const auto text = juce::String (closeCount + 1) + "x";
                    painter.setFillColour (resources.getColour (1));
                    painter.setColour (resources.getColour (0));
                    painter.drawTextTransparent (text, right + S - painter.getTextWidth (text) - dot, top - painter.getFontHeight() - g);
                }
            }
        }
        else if (isLast)
        {
            painter.drawLine (right + S, top, right + S, bottom);
        }

        painter.setLineWidth (1.0f);
    }

    void MeasureImpl::drawAlternateEndings (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        const auto mask = getHeader()->getAlternateEndings();
        if (mask == 0)
            return;

        const auto s = layout.getScale();
        const auto W = getDrawnWidth (layout);
        auto* previousHeader = previous != nullptr ? previous->getHeader().get() : nullptr;
        const bool continuing = previousHeader != nullptr && ! startsLine && previousHeader->getAlternateEndings() == mask;
        const bool closingTick = ! continuing && previousHeader != nullptr && ! startsLine
                                 && (previousHeader->getAlternateEndings() & 1) != 0 && (mask & 1) == 0;
        const auto c = continuing ? X : X + getPrefixWidth (layout) + layout.px (15.0f);
        auto& resources = layout.getResources();

        painter.setColour (resources.getColour (0));
        painter.setFillColour (resources.getColour (5));
        painter.setFont (resources.getFont (0));
        const auto h = (float) layout.px ((float) layout.getStyleValue (14));
        const auto top = (float) (Y + getRowTop (5));

        painter.fillRect ((float) c, top, (float) (X + stretch + W - c), s);

        if (continuing)
            return;

        painter.fillRect ((float) c, top, s, 0.75f * h);
        if (closingTick)
            painter.fillRect ((float) X, top, s, 0.75f * h);

        painter.drawTextTransparent (getEndingText (mask), (float) c + 5 * s, top + 2 * s);
    }

    void MeasureImpl::drawTupletBrackets (LayoutBase& layout, Painter& painter, int X, int Y)
    {
        if (tupletGroups.empty())
            return;

        auto& resources = layout.getResources();
        const auto s = layout.getScale();
        painter.setColour (resources.getColour (0));
        painter.setFillColour (resources.getColour (0));
        painter.setFont (resources.getFont (0));
        const auto e = painter.getFontHeight();

        for (auto& group : tupletGroups)
        {
            auto* first = dynamic_cast<BeatImpl*> (&group->getFirstBeat());
            auto* last = dynamic_cast<BeatImpl*> (&group->getLastBeat());
            if (first == nullptr || last == nullptr)
                continue;

            const auto text = juce::String ((int) group->getEnters());
            const auto tw = std::ceil (painter.getTextWidth (text));
            const auto G = (float) (X + layout.px (15.0f) + first->x + first->getStretchShare());
            const auto H = (float) (X + layout.px (15.0f) + last->x + last->getStretchShare()) + 12 * s - G;
            const auto I = (H - tw) / 2;
            const auto yb = (float) (Y + getRowTop (10)) + e / 2;

            if (H > 8 * s + tw)
            {
                painter.fillRect (G, yb, s, e / 2);
                painter.fillRect (G, yb, I - 2 * s, s);
                painter.fillRect (G + (H + tw) / 2 + 2 * s, yb, I - 2 * s, s);
                painter.fillRect (G + H, yb, s, e / 2);
            }

            painter.drawTextTransparent (text, G + I, (float) (Y + getRowTop (10)));
        }
    }
}
