#include "score/layout/TrackManager.h"
#include "score/layout/MeasureDefaults.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Velocities.h"
#include "score/model/Voice.h"

#include <algorithm>

namespace pvl
{
    namespace
    {
        ScoreTrack* getTrackOf (const Measure& measure)
        {
            return dynamic_cast<ScoreTrack*> (measure.getTrack());
        }
    }

    TrackManager::TrackManager (SongManager& owner) : songManager (owner)
    {
    }

    TrackManager::~TrackManager() = default;

    MeasureManager& TrackManager::getMeasureManager() const
    {
        return songManager.getMeasureManager();
    }

    //==============================================================================
    std::shared_ptr<Measure> TrackManager::getLastMeasure (const ScoreTrack& track) const
    {
        return track.getNumMeasures() > 0 ? track.getMeasures().back() : nullptr;
    }

    std::shared_ptr<Measure> TrackManager::findMeasure (const ScoreTrack& track, int number) const
    {
        if (auto guess = track.getMeasure (number - 1); guess != nullptr && guess->getHeader()->getNumber() == number)
            return guess;

        for (auto& measure : track.getMeasures())
            if (measure->getHeader()->getNumber() == number)
                return measure;

        return {};
    }

    std::shared_ptr<Measure> TrackManager::getPreviousMeasure (const Measure& measure) const
    {
        return songManager.getPreviousMeasure (measure);
    }

    std::shared_ptr<Measure> TrackManager::getNextMeasure (const Measure& measure) const
    {
        if (auto* track = getTrackOf (measure))
            return track->getMeasure (measure.getHeader()->getNumber());

        return {};
    }

    void TrackManager::getNeighbourMeasures (const Measure* measure, std::shared_ptr<Measure>& previous,
                                             std::shared_ptr<Measure>& next) const
    {
        previous.reset();
        next.reset();

        if (measure == nullptr)
            return;

        if (measure->getHeader()->getNumber() > 1)
            previous = getPreviousMeasure (*measure);

        next = getNextMeasure (*measure);
    }

    bool TrackManager::isFirstMeasure (const Measure& measure) const
    {
        return measure.getHeader()->getNumber() == 1;
    }

    bool TrackManager::isLastMeasure (const Measure& measure) const
    {
        auto* track = measure.getTrack();
        auto* song = track != nullptr ? track->getSong() : nullptr;
        return song != nullptr && measure.getHeader()->getNumber() == song->countMeasureHeaders();
    }

    void TrackManager::collectMeasuresFrom (MeasureList& out, const ScoreTrack& track, juce::int64 tick) const
    {
        for (auto& measure : track.getMeasures())
            if (measure->getHeader()->getStart() >= tick)
                out.push_back (measure);
    }

    //==============================================================================
    std::shared_ptr<Measure> TrackManager::appendMeasureTo (ScoreTrack& track, const std::shared_ptr<MeasureHeader>& header)
    {
        return appendMeasureWith (track, header, getLastMeasure (track).get());
    }

    std::shared_ptr<Measure> TrackManager::appendMeasureWith (ScoreTrack& track, const std::shared_ptr<MeasureHeader>& header,
                                                              const Measure* templateMeasure)
    {
        if (header == nullptr)
            return {};

        auto measure = songManager.getFactory()->createMeasure (header);
        copyClefAndKey (templateMeasure, *measure);
        track.insertMeasure (-1, measure);
        return measure;
    }

    void TrackManager::addMeasure (ScoreTrack& track, const std::shared_ptr<Measure>& measure)
    {
        track.insertMeasure (-1, measure);
    }

    std::shared_ptr<Measure> TrackManager::insertMeasureInto (ScoreTrack& track, const std::shared_ptr<MeasureHeader>& header)
    {
        if (header == nullptr)
            return {};

        const auto number = header->getNumber();
        auto neighbour = findMeasure (track, number == 1 ? 2 : number - 1);

        auto measure = songManager.getFactory()->createMeasure (header);
        copyClefAndKey (neighbour.get(), *measure);
        track.insertMeasure (number - 1, measure);
        return measure;
    }

    void TrackManager::insertMeasureAt (ScoreTrack& track, int position, const std::shared_ptr<Measure>& measure)
    {
        track.insertMeasure (position, measure);
    }

    std::shared_ptr<Measure> TrackManager::replaceMeasure (ScoreTrack& track, const Measure& measure)
    {
        auto target = track.getMeasureAtTick (measure.getHeader()->getStart());

        if (target != nullptr && target.get() != &measure)
            measure.copyTo (*songManager.getFactory(), *target);

        return target;
    }

    void TrackManager::removeMeasureAtTick (ScoreTrack& track, juce::int64 tick)
    {
        if (auto measure = track.getMeasureAtTick (tick))
            track.removeMeasure (measure->getHeader()->getNumber() - 1);
    }

    void TrackManager::removeMeasureFromTrack (const Measure& measure)
    {
        if (auto* track = getTrackOf (measure))
            removeMeasureAtTick (*track, measure.getHeader()->getStart());
    }

    void TrackManager::fixMeasuresFrom (ScoreTrack& track, juce::int64 tick)
    {
        MeasureList measures;
        collectMeasuresFrom (measures, track, tick);

        for (auto& measure : measures)
            getMeasureManager().relocateBeats (measure.get(), true);

        settleMeasuresFrom (track, tick);
    }

    bool TrackManager::refitMovesBeatsOnly (const ScoreTrack& track, const std::vector<juce::int64>& headerStarts,
                                            juce::int64 appendLength, int& measureCount) const
    {
        const auto* song = track.getSong();
        const auto& measures = track.getMeasures();
        const auto count = measures.size();

        if (song == nullptr || count == 0 || headerStarts.size() != count + 1 || appendLength <= 0
             || song->getMeasureHeaders().size() != count)
            return false;

        struct Placed
        {
            size_t measure;
            juce::int64 start, end;
        };

        std::vector<Placed> placed;
        const auto songStart = headerStarts.front();
        const auto songEnd = headerStarts.back();
        const auto& headers = song->getMeasureHeaders();

        for (size_t m = 0; m < count; ++m)
        {
            const auto& measure = measures[m];

            if (measure->getHeader() != headers[m] || measure->getTrack() != &track)
                return false;

            for (auto& beat : measure->getBeats())
            {
                const auto start = beat->getStart();
                const auto end = start + beat->getDuration().getTicks();

                if (beat->getMeasure() != measure.get() || start < songStart)
                    return false;

                size_t target;
                juce::int64 targetEnd;

                if (start < songEnd)
                {
                    const auto after = std::upper_bound (headerStarts.begin(), headerStarts.end() - 1, start);
                    target = (size_t) (after - headerStarts.begin()) - 1;
                    targetEnd = headerStarts[target + 1];
                }
                else
                {
                    const auto extra = (start - songEnd) / appendLength;

                    if (extra >= SongManager::maxMeasures)
                        return false;

                    target = count + (size_t) extra;
                    targetEnd = songEnd + (extra + 1) * appendLength;
                }

                if (end > targetEnd)
                    return false;

                placed.push_back ({ target, start, end });
            }
        }

        const auto before = [] (const Placed& a, const Placed& b)
        {
            return a.measure != b.measure ? a.measure < b.measure : a.start < b.start;
        };

        if (! std::is_sorted (placed.begin(), placed.end(), before))
            std::sort (placed.begin(), placed.end(), before);

        for (size_t i = 1; i < placed.size(); ++i)
        {
            const auto& previous = placed[i - 1];
            const auto& current = placed[i];

            if (previous.measure == current.measure
                 && (current.start < previous.end || current.start < previous.start + MeasureManager::mergeWindow))
                return false;
        }

        const auto needed = placed.empty() ? count : std::max (count, placed.back().measure + 1);

        if (needed > count && needed > (size_t) SongManager::maxMeasures)
            return false;

        measureCount = std::max (measureCount, (int) needed);
        return true;
    }

    void TrackManager::settleMeasuresFrom (ScoreTrack& track, juce::int64 tick)
    {
        // A note that straddled a barline by less than the smallest step starts at the barline,
        // rounded up to a note value, and may then reach over what follows it: rests give way,
        // and a note starting within the merge window takes it in. Measures appended on the way
        // take part too.
        MeasureList measures;
        collectMeasuresFrom (measures, track, tick);
        auto& manager = getMeasureManager();

        for (auto& measure : measures)
        {
            manager.removeOverlappedRests (measure.get());
            manager.sortBeats (*measure);
            manager.resolveOverlaps (measure.get());
        }
    }

    void TrackManager::sortMeasureBeats (ScoreTrack& track)
    {
        for (auto& measure : track.getMeasures())
            measure->sortBeats();
    }

    void TrackManager::shiftBeatsOf (Measure* measure, juce::int64 delta)
    {
        getMeasureManager().shiftMeasureBeats (measure, delta);
    }

    //==============================================================================
    void TrackManager::setKeySignature (Measure& measure, int key)
    {
        measure.setKeySignature (key);
    }

    void TrackManager::setStrings (ScoreTrack& track, const std::vector<std::shared_ptr<InstrString>>& strings)
    {
        if ((int) strings.size() < track.getNumStrings())
            pruneStrings (track, (int) strings.size());

        track.clearStrings();

        for (auto& s : strings)
            track.addString (s);
    }

    void TrackManager::pruneStrings (ScoreTrack& track, int stringCount)
    {
        for (auto& measure : track.getMeasures())
            getMeasureManager().removeNotesAboveString (measure.get(), stringCount);
    }

    void TrackManager::retuneTrack (ScoreTrack& track, const std::vector<int>& shifts, bool keepStrings, bool includeChords)
    {
        for (auto& measure : track.getMeasures())
            getMeasureManager().retuneMeasure (measure.get(), shifts, keepStrings, includeChords);
    }

    void TrackManager::transposeTrack (ScoreTrack& track, int semitones, bool keepStrings, bool includeChords)
    {
        for (auto& measure : track.getMeasures())
            getMeasureManager().transposeMeasure (measure.get(), semitones, keepStrings, includeChords);
    }

    void TrackManager::setTrackProperties (ScoreTrack& track, const juce::String& name, int instrument, int offset,
                                           juce::uint32 colour)
    {
        track.setName (name);
        track.setInstrument (instrument);
        track.setOffset (offset);
        track.setColour (colour);
    }

    //==============================================================================
    void TrackManager::setSolo (ScoreTrack* track, bool on)
    {
        if (track == nullptr)
            return;

        track->setSolo (on);
        track->setMuted (track->isSolo() ? false : track->isMuted());
    }

    void TrackManager::setMute (ScoreTrack* track, bool on)
    {
        if (track == nullptr)
            return;

        track->setMuted (on);
        track->setSolo (track->isMuted() ? false : track->isSolo());
    }

    //==============================================================================
    void TrackManager::moveBeats (ScoreTrack& track, juce::int64 fromTick, juce::int64 atTick, juce::int64 delta)
    {
        MeasureList measures;
        collectMeasuresFrom (measures, track, fromTick);
        auto& manager = getMeasureManager();

        for (auto& measure : measures)
        {
            if (delta < 0)
                manager.removeBeatsInRange (*measure, atTick, atTick - delta);

            manager.shiftBeatsFrom (measure->getBeats(), atTick, delta);
        }

        for (auto& measure : measures)
            manager.relocateBeats (measure.get(), false);

        settleMeasuresFrom (track, fromTick);
    }

    juce::int64 TrackManager::findDynamicsRunEnd (const ScoreTrack& track, juce::int64 tick, MeasureList& out) const
    {
        auto& manager = getMeasureManager();
        bool started = false;
        int reference = Velocities::defaultVelocity;

        for (auto& measure : track.getMeasures())
        {
            if (getMeasureEnd (*measure) <= tick)
                continue;

            if (! started)
            {
                if (auto beat = manager.findBeatByStart (measure.get(), tick))
                    if (auto* voice = beat->getVoice())
                        reference = voice->getVelocity();

                started = true;
            }

            out.push_back (measure);

            for (auto& beat : measure->getBeats())
                if (beat->getStart() > tick + 1 && beat->getVoice() != nullptr && beat->getVoice()->getVelocity() != reference)
                    return beat->getStart();
        }

        // The run reaches the last beat of the track; empty measures at the end add nothing.
        auto result = tick;

        for (auto m = out.rbegin(); m != out.rend(); ++m)
        {
            if (auto latest = manager.getLatestBeat ((*m)->getBeats()))
            {
                result = latest->getStart() + 1;
                break;
            }
        }

        return result == tick ? tick + 1 : result;
    }
}
