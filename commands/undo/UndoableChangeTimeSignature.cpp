#include "commands/undo/UndoableChangeTimeSignature.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"
#include "score/layout/TrackManager.h"
#include "score/model/Beat.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/TimeSignature.h"
#include "score/model/TrackSegment.h"

#include <algorithm>

namespace pvl
{
    namespace
    {
        bool sameDuration (const Duration& a, const Duration& b)
        {
            return a.getValue() == b.getValue() && a.isDotted() == b.isDotted()
                && a.isDoubleDotted() == b.isDoubleDotted()
                && a.getDivisionType().getEnters() == b.getDivisionType().getEnters()
                && a.getDivisionType().getTimes() == b.getDivisionType().getTimes();
        }

        bool sameTimeSignature (const TimeSignature& a, const TimeSignature& b)
        {
            return a.getNumerator() == b.getNumerator() && sameDuration (a.getDenominator(), b.getDenominator());
        }
    }

    /** Where every beat of the score was, and what the headers were, before a change that
        only moves beats. */
    struct UndoableChangeTimeSignature::KeptPlacement
    {
        struct HeaderState
        {
            juce::int64 start;
            std::shared_ptr<TimeSignature> timeSignature;
            int markerMeasure;
        };

        /** One score track: where each measure's beats end in the list of all the track's
            beats in measure order, whether each measure knew its beats sorted and, once the
            change is made, where each of those beats then stands in that list. The beats
            themselves are only held until then: later edits and their undos may put equal
            copies in their place, so undo finds them by place. */
        struct TrackState
        {
            int trackNumber = 0;
            std::vector<std::shared_ptr<Beat>> beats;
            std::vector<size_t> measureEnds, placeAfter;
            std::vector<char> sorted;
        };

        std::vector<HeaderState> headers;
        std::vector<TrackState> tracks;
    };

    bool UndoableChangeTimeSignature::Value::equals (const UndonableValue& other) const
    {
        return sameTimeSignature (*timeSignature, *static_cast<const Value&> (other).timeSignature);
    }

    UndoableChangeTimeSignature::UndoableChangeTimeSignature (SongDoc& doc, int numerator, int denominatorValue)
        : UndonableMeasureValue (doc),
          newTimeSignature (doc.getSongFactory().createTimeSignature (numerator, denominatorValue))
    {
    }

    UndoableChangeTimeSignature::~UndoableChangeTimeSignature() = default;

    bool UndoableChangeTimeSignature::collect (const SongSegment& selection, bool tillNextChange)
    {
        UndonableMeasureValue::collect (selection, tillNextChange);
        takeScoreCopy();
        return true;
    }

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeTimeSignature::createNewValue()
    {
        auto copy = getSongFactory().createTimeSignature();
        newTimeSignature->copyTo (*copy);
        return std::make_shared<Value> (copy);
    }

    std::shared_ptr<UndonableMeasureValue::UndonableValue> UndoableChangeTimeSignature::captureValue (const Measure& measure)
    {
        auto copy = getSongFactory().createTimeSignature();
        measure.getHeader()->getTimeSignature().copyTo (*copy);
        return std::make_shared<Value> (copy);
    }

    void UndoableChangeTimeSignature::applyValue (ScoreTrack&, Measure& measure, const UndonableValue& value)
    {
        const auto& wanted = *static_cast<const Value&> (value).timeSignature;
        auto& current = measure.getHeader()->getTimeSignature();

        if (! sameTimeSignature (current, wanted))
            wanted.copyTo (current);
    }

    void UndoableChangeTimeSignature::afterApply()
    {
        auto* song = getSong();

        if (song == nullptr || song->countMeasureHeaders() == 0)
            return;

        auto& headers = song->getMeasureHeaders();

        for (size_t i = 1; i < headers.size(); ++i)
        {
            auto& header = *headers[i];
            auto& previous = *headers[i - 1];

            if (const auto& marker = header.getMarker())
                marker->setMeasure (header.getNumber());

            header.setStart (previous.getStart() + previous.getLength());
        }

        auto& tracks = getSongManager().getTrackManager();
        const auto firstStart = headers.front()->getStart();

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                tracks.refitMeasuresFrom (*scoreTrack, firstStart);

        if (placementBefore != nullptr)
            notePlacesAfter (*placementBefore);
    }

    void UndoableChangeTimeSignature::notePlacesAfter (KeptPlacement& kept)
    {
        for (auto& state : kept.tracks)
        {
            auto track = findScoreTrack (state.trackNumber);
            std::vector<std::pair<const Beat*, size_t>> before;
            before.reserve (state.beats.size());

            for (size_t i = 0; i < state.beats.size(); ++i)
                before.emplace_back (state.beats[i].get(), i);

            std::sort (before.begin(), before.end());
            state.placeAfter.assign (state.beats.size(), 0);
            size_t place = 0, found = 0;

            if (track != nullptr)
            {
                for (auto& measure : track->getMeasures())
                {
                    for (auto& beat : measure->getBeats())
                    {
                        const auto at = std::lower_bound (before.begin(), before.end(), std::make_pair (static_cast<const Beat*> (beat.get()), size_t()));

                        if (at != before.end() && at->first == beat.get())
                        {
                            state.placeAfter[at->second] = place;
                            ++found;
                        }

                        ++place;
                    }
                }
            }

            // The re-fit was foreseen to move beats only: each one is found once, and no other.
            jassert (found == state.beats.size() && place == found);
            juce::ignoreUnused (found);
            state.beats.clear();
        }
    }

    void UndoableChangeTimeSignature::undoChange()
    {
        if (getSong() != nullptr)
        {
            if (placementBefore != nullptr)
                restorePlacement (*placementBefore);
            else if (scoreBefore != nullptr)
                restoreScoreCopy (*scoreBefore);
        }

        placementBefore.reset();
        scoreBefore.reset();
        updateViews();
    }

    void UndoableChangeTimeSignature::restorePlacement (const KeptPlacement& kept)
    {
        auto* song = getSong();

        // Headers, tracks and beats are found by place and number: undoing later edits may
        // have put equal copies in place of the objects this record saw. Every measure lets
        // go of its beats first, so that measures the re-fit appended go away empty.
        std::vector<std::vector<std::shared_ptr<Beat>>> placed (kept.tracks.size());

        for (size_t t = 0; t < kept.tracks.size(); ++t)
        {
            if (auto track = findScoreTrack (kept.tracks[t].trackNumber))
            {
                placed[t].reserve (kept.tracks[t].placeAfter.size());

                for (auto& measure : track->getMeasures())
                {
                    const auto& beats = measure->getBeats();
                    placed[t].insert (placed[t].end(), beats.begin(), beats.end());
                }

                // The track holds what the change left, so the counts agree; were they to
                // differ, its beats stay where they are rather than being dropped.
                jassert (placed[t].size() == kept.tracks[t].placeAfter.size());

                if (placed[t].size() != kept.tracks[t].placeAfter.size())
                {
                    placed[t].clear();
                    continue;
                }

                for (auto& measure : track->getMeasures())
                    measure->clearBeats();
            }
        }

        // The measures the re-fit appended are the last ones of the song and of every track,
        // one per header, and empty now: they are cut off at once.
        const auto keptCount = (int) kept.headers.size();

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                while (scoreTrack->getNumMeasures() > keptCount)
                    scoreTrack->removeMeasure (scoreTrack->getNumMeasures() - 1);

        while (song->countMeasureHeaders() > keptCount)
            song->removeMeasureHeader (song->countMeasureHeaders() - 1);

        for (size_t i = 0; i < kept.headers.size(); ++i)
        {
            const auto header = song->getMeasureHeader ((int) i);

            if (header == nullptr)
                break;

            const auto& state = kept.headers[i];
            header->setStart (state.start);
            state.timeSignature->copyTo (header->getTimeSignature());

            if (const auto& marker = header->getMarker())
                marker->setMeasure (state.markerMeasure);
        }

        for (size_t t = 0; t < kept.tracks.size(); ++t)
        {
            const auto& state = kept.tracks[t];
            auto track = findScoreTrack (state.trackNumber);

            if (track == nullptr || placed[t].size() != state.placeAfter.size())
                continue;

            const auto& measures = track->getMeasures();
            size_t first = 0;

            for (size_t i = 0; i < state.measureEnds.size() && i < measures.size(); ++i)
            {
                auto& measure = *measures[i];
                measure.dropLayoutCache();

                for (auto b = first; b < state.measureEnds[i]; ++b)
                    measure.addBeat (placed[t][state.placeAfter[b]]);

                measure.setBeatsSorted (state.sorted[i] != 0);
                first = state.measureEnds[i];
            }
        }
    }

    void UndoableChangeTimeSignature::restoreScoreCopy (const SongSegment& kept)
    {
        auto* song = getSong();
        auto& manager = getSongManager();
        auto& factory = getSongFactory();
        const auto& keptHeaders = kept.headers;

        // Re-fitting may have added measures at the end: the song gets its old length back.
        while (song->countMeasureHeaders() > (int) keptHeaders.size() && manager.removeLastMeasure (song)) {}
        while (song->countMeasureHeaders() < (int) keptHeaders.size() && manager.appendMeasure (song) != nullptr) {}

        for (size_t i = 0; i < keptHeaders.size(); ++i)
            if (auto live = song->getMeasureHeader ((int) i))
                keptHeaders[i]->copyTo (factory, *live, true);

        for (auto& trackSegment : kept.trackSegments)
        {
            auto track = findScoreTrack (trackSegment->getTrackNumber());

            if (track == nullptr)
                continue;

            auto& keptMeasures = trackSegment->getMeasures();

            // The kept beats move back into the live measures; what they replace goes into the
            // copy, which is dropped (a redo takes it anew).
            for (int i = 0; i < (int) keptMeasures.size() && i < track->getNumMeasures(); ++i)
            {
                auto live = track->getMeasure (i);
                live->dropLayoutCache();
                UndoableMeasureGeneric::tradeContent (*live, *keptMeasures[(size_t) i]);
            }
        }
    }

    void UndoableChangeTimeSignature::redoChange()
    {
        takeScoreCopy();
        UndonableMeasureValue::redoChange();
    }

    void UndoableChangeTimeSignature::takeScoreCopy()
    {
        scoreBefore.reset();
        placementBefore = keepPlacement();

        if (placementBefore != nullptr)
            return;

        auto* song = getSong();
        scoreBefore = SongSegmentHelper (getDocument().getSongManager())
                          .copyRange (song, 1, song != nullptr ? song->countMeasureHeaders() : 0, nullptr);
    }

    std::unique_ptr<UndoableChangeTimeSignature::KeptPlacement> UndoableChangeTimeSignature::keepPlacement() const
    {
        auto* song = getSong();

        if (song == nullptr || song->countMeasureHeaders() == 0)
            return {};

        // Where the headers will start once the collected ones have the new time signature:
        // the first keeps its start, each following one starts where the one before ends.
        const auto& headers = song->getMeasureHeaders();
        std::vector<char> changed (headers.size(), 0);

        for (auto& info : getOldValues())
            for (auto& value : info->values)
                if (value->measureNumber >= 1 && value->measureNumber <= (int) headers.size())
                    changed[(size_t) value->measureNumber - 1] = 1;

        std::vector<juce::int64> starts;
        starts.reserve (headers.size() + 1);
        starts.push_back (headers.front()->getStart());
        juce::int64 lastLength = 0;

        for (size_t i = 0; i < headers.size(); ++i)
        {
            lastLength = changed[i] != 0 ? newTimeSignature->getBarTicks() : headers[i]->getLength();
            starts.push_back (starts.back() + lastLength);
        }

        auto& tracks = getSongManager().getTrackManager();
        int measureCount = 0;

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                if (! tracks.refitMovesBeatsOnly (*scoreTrack, starts, lastLength, measureCount))
                    return {};

        auto kept = std::make_unique<KeptPlacement>();
        kept->headers.reserve (headers.size());

        for (auto& header : headers)
        {
            auto signature = getSongFactory().createTimeSignature();
            header->getTimeSignature().copyTo (*signature);
            const auto& marker = header->getMarker();
            kept->headers.push_back ({ header->getStart(), std::move (signature),
                                       marker != nullptr ? marker->getMeasure() : 0 });
        }

        for (auto& track : song->getScoreTracks())
        {
            auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get());

            if (scoreTrack == nullptr)
                continue;

            auto& state = kept->tracks.emplace_back();
            state.trackNumber = scoreTrack->getNumber();
            const auto& measures = scoreTrack->getMeasures();
            state.measureEnds.reserve (measures.size());
            state.sorted.reserve (measures.size());

            for (auto& measure : measures)
            {
                const auto& beats = measure->getBeats();
                state.beats.insert (state.beats.end(), beats.begin(), beats.end());
                state.measureEnds.push_back (state.beats.size());
                state.sorted.push_back (measure->areBeatsSorted() ? 1 : 0);
            }
        }

        return kept;
    }
}
