#include "score/layout/LayoutBase.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/ChordImpl.h"
#include "score/layout/LayoutController.h"
#include "score/layout/LyricImpl.h"
#include "score/layout/MeasureHeaderImpl.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/NoteImpl.h"
#include "score/layout/SongManager.h"
#include "score/layout/SpacingTrack.h"
#include "score/layout/TrackManager.h"
#include "score/layout/VoiceImpl.h"
#include "score/model/PercussionLabels.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/views/painter/Painter.h"
#include <algorithm>
#include <cmath>
#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    namespace
    {
        /** Tablature string colours; entry 0 also colours strings beyond the eighth. */
        constexpr juce::uint32 stringPalette[] = { 0xFFFAD11C, 0xFFB55FD2, 0xFF65CC27, 0xFFF5A41C, 0xFF3D97F5,
                                                   0xFFFAD11C, 0xFFF34F48, 0xFF00BBD4, 0xFF0BAC98 };

        constexpr int sharpDegrees[12] = { 7, 7, 6, 6, 5, 4, 4, 3, 3, 2, 2, 1 };
        constexpr int flatDegrees[12]  = { 7, 6, 6, 5, 5, 4, 3, 3, 2, 2, 1, 1 };
        /** Half-spaces from the bottom staff line, by clef code 0 to 4. */
        constexpr int clefOffsets[5] = { 0, 30, 18, 22, 24 };
    }

    LayoutBase::LayoutBase (LayoutController& c, int newFlags)
        : resources (*this), controller (c)
    {
        flags = newFlags;
        if ((flags & (notationFlag | tablatureFlag)) == 0)
            flags |= tablatureFlag;

        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            dpi = (float) display->dpi;
    }

    LayoutBase::~LayoutBase() = default;

    SongManager& LayoutBase::getSongManager()      { return controller.getSongManager(); }
    Song* LayoutBase::getSong()                    { return controller.getSong(); }

    void LayoutBase::setFlags (int newFlags)
    {
        flags = newFlags;
        styles.showNotation = showsNotation();
        styles.showTablature = showsTablature();
        styles.scale = scale;
    }

    void LayoutBase::setScale (float newScale)
    {
        scale = newScale;
        fontScale = newScale;
        controller.fillLayoutStyles (styles);
        setFlags (flags | compactFlag);
        styles.scale = scale;

        metrics = styles.values;
        staffGapMin      = metrics[0];
        staffTopMin      = metrics[1];
        tabGapWithScore  = metrics[2];
        tabLineSpacing   = metrics[3];
        staffLineSpacing = metrics[4];
        trackGap         = metrics[5];
        topMargin        = metrics[6];
        leftMargin       = metrics[7];
        bottomGap        = metrics[21];
        colourCodedTabs = styles.colourCodedTabs != 0;
        styleFlagA = styles.switchA;
        styleFlagB = styles.switchB;
        colouredTrack = nullptr;
        stringColours.clear();

        resources.clear();
        resources.updateFonts (styles);
        resources.updateColours (styles);
        resources.rebuildImages();
        tiesResolved = false;
    }

    int LayoutBase::px (float units) const noexcept
    {
        return (int) std::lrint (units * scale);
    }

    int LayoutBase::getStyleValue (int number) const noexcept
    {
        return number >= 1 && number <= LayoutStyles::numValues ? metrics[(size_t) number - 1] : 0;
    }

    //==============================================================================
    void LayoutBase::layoutMeasure (int index)
    {
        auto* song = getSong();
        if (song == nullptr || index < 0 || index >= (int) song->getMeasureHeaders().size())
            return;

        if (auto* header = dynamic_cast<MeasureHeaderImpl*> (song->getMeasureHeaders()[(size_t) index].get()))
            header->prepareLayout (*this, index);

        std::vector<std::pair<ScoreTrack*, MeasureImpl*>> measures;

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                if (auto* measure = dynamic_cast<MeasureImpl*> (scoreTrack->getMeasure (index).get()))
                    measures.emplace_back (scoreTrack, measure);

        getSongManager().getTrackManager();

        for (auto& [track, measure] : measures)
            measure->beginLayout (*this);

        for (auto& [track, measure] : measures)
        {
            track->updateLayoutHeights (styles);
            measure->finishLayout (*this);
            measure->dropLayoutCache();
        }
    }

    void LayoutBase::layoutAllMeasures()
    {
        if (auto* song = getSong())
            for (int i = 0; i < (int) song->getMeasureHeaders().size(); ++i)
                layoutMeasure (i);
    }

    void LayoutBase::layoutMeasureByNumber (int number)
    {
        if (auto* song = getSong())
        {
            auto& headers = song->getMeasureHeaders();
            for (size_t i = 0; i < headers.size(); ++i)
                if (headers[i]->getNumber() == number)
                    return layoutMeasure ((int) i);
        }
    }

    void LayoutBase::resolveTiesAndDynamics()
    {
        auto* song = getSong();
        if (song == nullptr)
            return;

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                for (auto& measure : scoreTrack->getMeasures())
                {
                    measure->sortBeats();
                    if (auto* impl = dynamic_cast<MeasureImpl*> (measure.get()))
                        impl->previousTied = impl->nextTied = nullptr;
                }

        for (auto& track : song->getScoreTracks())
        {
            auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get());
            if (scoreTrack == nullptr || (alignsTracks() && isTrackCollapsed (*scoreTrack)))
                continue;

            // One slot per string of the track: notes on other strings are never tie origins.
            std::vector<NoteImpl*> lastNotes ((size_t) scoreTrack->getNumStrings(), nullptr);
            int lastDynamics = -1;

            for (auto& measure : scoreTrack->getMeasures())
            {
                auto* measureImpl = dynamic_cast<MeasureImpl*> (measure.get());

                for (auto& beat : measure->getBeats())
                {
                    auto* voice = dynamic_cast<VoiceImpl*> (beat->getVoice());
                    if (voice == nullptr)
                        continue;

                    if (voice->getNumNotes() == 0 || voice->isEmpty() || voice->getVelocity() == lastDynamics)
                    {
                        voice->shownDynamics = -1;
                    }
                    else
                    {
                        voice->shownDynamics = voice->getVelocity();
                        lastDynamics = voice->shownDynamics;
                    }

                    for (auto& note : voice->getNotes())
                    {
                        auto* noteImpl = dynamic_cast<NoteImpl*> (note.get());
                        if (noteImpl == nullptr)
                            continue;

                        noteImpl->tieOrigin = nullptr;
                        const auto slot = note->getString() - 1;

                        if (slot < 0 || slot >= (int) lastNotes.size())
                            continue;

                        auto* last = lastNotes[(size_t) slot];

                        if (note->isTied() && last != nullptr && last->getFret() == note->getFret())
                        {
                            noteImpl->tieOrigin = last;
                            auto* originMeasure = last->getMeasureImpl();

                            if (originMeasure != nullptr && originMeasure != measureImpl && measureImpl != nullptr)
                            {
                                originMeasure->nextTied = measureImpl;
                                measureImpl->previousTied = originMeasure;
                            }
                        }

                        lastNotes[(size_t) slot] = noteImpl;
                    }
                }
            }
        }

        tiesResolved = true;
    }

    void LayoutBase::layoutTracksResolved (Painter& painter, juce::Rectangle<int> viewArea, int x, int y,
                                           juce::Rectangle<int> paintArea)
    {
        resolveIfNeeded();
        layoutTracks (painter, viewArea, x, y, paintArea);
    }

    int LayoutBase::getNoteY (int midiValue, int keySignature, int clef) const
    {
        const auto h = (double) px ((float) staffLineSpacing) * 0.5;

        if (clef == Measure::drumClef)
            return (int) std::lrint (10.0 * h - getDrumKitPieceIndex (midiValue) * h);

        // Floor division keeps negative values (fret -5 on a low string) on the table.
        const auto octave = (int) std::floor (midiValue / 12.0);
        const auto step = midiValue - octave * 12;
        const auto key = keySignature & ~Measure::minorKeyFlag;
        const auto degree = key > 7 ? flatDegrees[step] : sharpDegrees[step];
        const auto offset = clef >= 0 && clef < 5 ? clefOffsets[clef] : 0;

        return (int) std::lrint (degree * h - 7.0 * octave * h + offset * h);
    }

    void LayoutBase::configureChordDiagram (ChordImpl& chord)
    {
        auto& font7 = resources.getFont (7);
        const auto colour0 = resources.getColour (0).getARGB();

        if (chord.hasImage() && ! chord.isImageReleased()
             && (chord.getNameFont() != font7 || chord.getInkColour() != colour0))
            chord.releaseImage();

        chord.setColours (colour0, resources.getColour (1).getARGB(), resources.getColour (7).getARGB(),
                          resources.getColour (7).getARGB(), resources.getColour (5).getARGB());
        chord.setFlags (flags);
        // Margin, string spacing, fret spacing and dot size; the fret spacing also sizes the
        // diagram band (7 fret spacings).
        chord.setMetrics (px ((float) getStyleValue (9)), px ((float) getStyleValue (10)),
                          px ((float) getStyleValue (11)), px ((float) getStyleValue (12)));
        chord.setFonts (font7, resources.getFont (8));
    }

    void LayoutBase::paintMeasureAt (MeasureImpl& measure, Painter& painter, int extraWidth, bool isFirst,
                                     bool isLast, bool collapsed)
    {
        if (measure.stretch != extraWidth)
        {
            measure.imageValid = false;
            measure.releaseImageBuffer();
            measure.stretch = extraWidth;
        }

        measure.paint (*this, painter, isFirst, isLast, collapsed);
    }

    void LayoutBase::paintMeasureWithTies (Painter& painter, MeasureImpl& measure, const Beat* beat)
    {
        auto* track = measure.getScoreTrack();
        const bool collapsed = track != nullptr && isTrackCollapsed (*track);
        setStringColours (track);

        auto paintOne = [&] (MeasureImpl& m) { m.paint (*this, painter, m.isFirst, m.isLast, collapsed); };

        // Tie links only ever point forwards and backwards along one track, so these walks end.
        for (auto* m = measure.previousTied; m != nullptr && ! m->offScreen && m != &measure; m = m->previousTied)
            paintOne (*m);

        paintOne (measure);

        if (beat != nullptr)
            measure.drawCaret (*this, painter, beat, false);

        for (auto* m = measure.nextTied; m != nullptr && ! m->offScreen && m != &measure; m = m->nextTied)
            paintOne (*m);
    }

    void LayoutBase::setGhostPen (Painter& painter) const
    {
        painter.setLineWidth (scale);
        painter.setColour (resources.getColour (6).withAlpha ((juce::uint8) 0x80));
    }

    juce::Rectangle<int> LayoutBase::textBoxCentredAt (Painter& painter, float x, float y, const juce::String& text)
    {
        const auto w = painter.getTextWidth (text);
        const auto h = painter.getFontHeight();
        return { (int) std::lrint (x - w / 2.0f), (int) std::lrint (y - h / 2.0f), (int) std::lrint (w), (int) std::lrint (h) };
    }

    //==============================================================================
    void LayoutBase::setStringColours (const ScoreTrack* track)
    {
        if (track != nullptr && track == colouredTrack)
            return;

        colouredTrack = track;
        stringColours.clear();

        if (track == nullptr || ! colourCodedTabs || track->getInstrument() == 0)
            return;

        const auto numStrings = track->getNumStrings();
        const auto program = track->getInstrument() - 1;
        const bool bass = program >= 32 && program <= 39 && numStrings <= 7;

        // Sized to the track: strings beyond the palette take entry 0.
        stringColours.assign ((size_t) numStrings + 1, 0);

        for (int i = 1; i <= numStrings; ++i)
        {
            auto index = i;
            if (bass)
                index = numStrings <= 5 ? i + 2 : i + 1;

            stringColours[(size_t) i] = stringPalette[index >= 1 && index <= 8 ? index : 0];
        }
    }

    juce::uint32 LayoutBase::getStringColour (int string) const noexcept
    {
        return string >= 1 && string < (int) stringColours.size() ? stringColours[(size_t) string] : 0;
    }

    void LayoutBase::ensureStaffTop (SpacingTrack& rows) const
    {
        const auto g = px ((float) staffGapMin);
        int firstStaff;

        if (showsNotation())
        {
            rows.ensureRowGap (SpacingTrack::aboveStaff, g);
            firstStaff = SpacingTrack::staff;
        }
        else if (showsTablature())
        {
            rows.ensureRowGap (SpacingTrack::tab, g);
            firstStaff = SpacingTrack::tab;
        }
        else
        {
            return;
        }

        const auto t = rows.getRowTop (firstStaff);
        const auto m = px ((float) staffTopMin);
        if (t >= 0 && t < m)
            rows.growRow (SpacingTrack::topSpacer, m - t);
    }

    int LayoutBase::getOptionalBandsHeight() const
    {
        return ((flags & chordNamesFlag) != 0 ? px (15.0f) : 0)
             + ((flags & chordDiagramsFlag) != 0 ? 7 * px ((float) getStyleValue (11)) : 0);
    }

    int LayoutBase::getTrackHeaderHeight (const TrackHeaderList& list) const
    {
        const bool extra = std::any_of (list.begin(), list.end(), [] (const TrackHeaderEntry& e) { return e.hasExtraItems(); });
        return px (24.0f + (showsTablature() && extra ? (float) getStyleValue (16) : 0.0f));
    }

    bool LayoutBase::isTrackShown (const Track& track)
    {
        const auto shown = controller.getShownTrackNumber();
        return shown < 0 || shown == track.getNumber();
    }

    bool LayoutBase::isTrackCollapsed (const Track& track) const
    {
        return alignsTracks() && track.isCollapsed();
    }

    int LayoutBase::getPlacedHeight (int trackNumber) const
    {
        for (auto& placement : trackPlacements)
            if (placement.trackNumber == trackNumber)
                return placement.height;

        return 0;
    }

    int LayoutBase::getLyricLineHeight (const ScoreTrack& track) const
    {
        return track.getLyric().getText().isNotEmpty() ? px (20.0f) : 0;
    }

    std::shared_ptr<SpacingTrack> LayoutBase::buildTrackBlock (ScoreTrack& track, const std::vector<MeasureImpl*>& measures)
    {
        setStringColours (&track);
        auto rows = std::make_shared<SpacingTrack> (getStaffMode());
        const auto sp = px ((float) staffLineSpacing);
        const auto tp = px ((float) tabLineSpacing);

        if (showsNotation())
            rows->growRow (SpacingTrack::staff, 5 * sp);

        int lowest = 0, highest = 0;
        if ((flags & (notationFlag | tablatureFlag)) == notationFlag)
        {
            lowest = 8 * sp;
            highest = -3 * sp;
        }

        for (auto* measure : measures)
        {
            lowest = juce::jmax (lowest, measure->lowestY);
            highest = juce::jmin (highest, measure->highestY);
            measure->contributeRowHeights (*this, *rows);
        }

        if (showsNotation())
        {
            rows->growRow (SpacingTrack::aboveStaff, std::abs (highest));
            if (track.getNotationHeight() < lowest)
                rows->growRow (SpacingTrack::belowStaff, lowest - track.getNotationHeight());
        }

        if (showsTablature())
        {
            rows->growRow (SpacingTrack::tabGap, showsNotation() ? px ((float) tabGapWithScore)
                                                                 : juce::jmax (std::abs (highest), tp));
            rows->growRow (SpacingTrack::aboveTab, tp);
            rows->growRow (SpacingTrack::tab, track.getTablatureHeight() + tp + 1);
            if (! showsNotation())
                rows->growRow (SpacingTrack::tab, lowest);
        }

        rows->growRow (SpacingTrack::lyricsLane, px ((float) bottomGap));

        if (getKind() == linearKind && (flags & lyricLinesFlag) != 0)
            rows->growRow (SpacingTrack::lyricLines, 2 * getLyricLineHeight (track));

        ensureStaffTop (*rows);
        return rows;
    }
}
