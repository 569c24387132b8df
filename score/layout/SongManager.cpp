#include "score/layout/SongManager.h"
#include "score/layout/MeasureDefaults.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/TrackManager.h"
#include "score/model/AudioTrackData.h"
#include "score/model/Beat.h"
#include "score/model/DefaultTuning.h"
#include "score/model/GSarnset.h"
#include "score/model/GeneralMidiTables.h"
#include "score/model/InstrString.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Velocities.h"
#include "score/model/Voice.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace pvl
{
    namespace
    {
        constexpr int defaultInstrument = 26;
        constexpr int maxInstrument = 128;
        constexpr int drumInstrument = 0;
        constexpr int drumStringCount = 7;
        constexpr juce::int64 noteGridTicks = 60;
        constexpr int noteFitTolerance = 15;
        constexpr int compoundBeatTicks = 1440;

        juce::int64 getHeaderEnd (const MeasureHeader& header)  { return header.getStart() + header.getLength(); }

        ScoreTrack* asScoreTrack (const std::shared_ptr<Track>& track)
        {
            return dynamic_cast<ScoreTrack*> (track.get());
        }

        /** The integer nearest to the value, halves going to the even neighbour; 0 for values
            that are not finite or not representable. */
        int nearest (double value)
        {
            if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<int>::max())
                return 0;

            return (int) std::nearbyint (value);
        }

        /** A numerator as a bar may carry it, or the fallback. */
        int usableNumerator (int numerator, int fallback)
        {
            return juce::isPositiveAndNotGreaterThan (numerator, TimeSignature::maxNumerator) ? numerator : fallback;
        }

        /** A tempo that fits the given seconds for a bar of the given ticks, held in the fitted range. */
        int fittedTempo (juce::int64 barTicks, double seconds)
        {
            const auto bpm = nearest ((double) barTicks * 60.0 / (seconds * Duration::ticksPerQuarter));
            return juce::jlimit (SongManager::minFittedTempo, SongManager::maxFittedTempo, bpm);
        }
    }

    SongManager::SongManager (std::shared_ptr<SongFactory> f)
        : factory (std::move (f)),
          defaultColours { 0xFF65CC27, 0xFFFAD11C, 0xFFB55FD2, 0xFFF5A41C, 0xFF00BBD4, 0xFFF34F48, 0xFF3D97F5, 0xFF008080 }
    {
        jassert (factory != nullptr);
    }

    SongManager::~SongManager()
    {
        measureManager.reset();
        trackManager.reset();
    }

    TrackManager& SongManager::getTrackManager()
    {
        if (trackManager == nullptr)
            trackManager = std::make_unique<TrackManager> (*this);

        return *trackManager;
    }

    MeasureManager& SongManager::getMeasureManager()
    {
        if (measureManager == nullptr)
            measureManager = std::make_unique<MeasureManager> (*this);

        return *measureManager;
    }

    std::shared_ptr<InstrString> SongManager::createInstrString (int number, int note) const
    {
        auto string = factory->createInstrString();
        string->setNumber (number);
        string->setTuning (note);
        return string;
    }

    std::shared_ptr<MeasureHeader> SongManager::createFirstMeasureHeader (int numerator) const
    {
        auto header = factory->createMeasureHeader();
        header->setNumber (1);
        header->setStart (firstTick);
        header->getTimeSignature().setNumerator (numerator);
        header->getTimeSignature().getDenominator().setValue (Duration::quarter);
        return header;
    }

    //==============================================================================
    std::shared_ptr<MeasureHeader> SongManager::findMeasureHeaderAtTick (const Song* song, juce::int64 tick) const
    {
        return song != nullptr ? song->findMeasureHeaderAt (tick) : nullptr;
    }

    std::shared_ptr<MeasureHeader> SongManager::findMeasureHeader (const Song* song, int number) const
    {
        if (song == nullptr)
            return {};

        // Numbers follow list positions, so the header is almost always where its number says;
        // the walk finds it while numbers are being rewritten.
        if (auto guess = song->getMeasureHeader (number - 1); guess != nullptr && guess->getNumber() == number)
            return guess;

        for (auto& header : song->getMeasureHeaders())
            if (header->getNumber() == number)
                return header;

        return {};
    }

    std::shared_ptr<MeasureHeader> SongManager::getMeasureHeaderAt (const Song* song, int index) const
    {
        return song != nullptr ? song->getMeasureHeader (index) : nullptr;
    }

    std::shared_ptr<MeasureHeader> SongManager::getLastMeasureHeader (const Song* song) const
    {
        if (song == nullptr || song->countMeasureHeaders() == 0)
            return {};

        return song->getMeasureHeaders().back();
    }

    std::shared_ptr<MeasureHeader> SongManager::getNextMeasureHeader (const Song* song, const MeasureHeader& header) const
    {
        return getMeasureHeaderAt (song, header.getNumber());
    }

    std::shared_ptr<MeasureHeader> SongManager::getPreviousMeasureHeader (const Song* song, const MeasureHeader& header) const
    {
        return getMeasureHeaderAt (song, header.getNumber() - 2);
    }

    std::shared_ptr<Measure> SongManager::getPreviousMeasure (const Measure& measure) const
    {
        if (auto* track = dynamic_cast<ScoreTrack*> (measure.getTrack()))
            return track->getMeasure (measure.getHeader()->getNumber() - 2);

        return {};
    }

    juce::int64 SongManager::getBeatUnitTicks (const MeasureHeader& header)
    {
        const auto numerator = header.getNumerator();
        return header.getDenominatorValue() == Duration::eighth && numerator % 3 == 0 ? compoundBeatTicks
                                                                                      : Duration::ticksPerQuarter;
    }

    int SongManager::indexOfMeasureHeader (const HeaderList& headers, const MeasureHeader& header)
    {
        for (size_t i = 0; i < headers.size(); ++i)
            if (headers[i]->getNumber() == header.getNumber())
                return (int) i;

        return -1;
    }

    std::pair<int, int> SongManager::getMeasureNumberRange (const HeaderList& headers)
    {
        if (headers.empty())
            return { 0, 0 };

        const auto first = headers.front()->getNumber();
        return { first, std::max (first, headers.back()->getNumber()) };
    }

    void SongManager::collectMeasureHeadersFrom (HeaderList& out, const Song* song, juce::int64 tick) const
    {
        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                if (header->getStart() >= tick)
                    out.push_back (header);
    }

    void SongManager::collectMeasureHeadersAfter (HeaderList& out, const Song* song, int number) const
    {
        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                if (header->getNumber() > number)
                    out.push_back (header);
    }

    //==============================================================================
    std::shared_ptr<MeasureHeader> SongManager::createHeaderAfter (const MeasureHeader& last) const
    {
        auto header = factory->createMeasureHeader();
        header->setNumber (last.getNumber() + 1);
        header->setStart (getHeaderEnd (last));
        header->setOpenRepeat (false);
        header->setCloseRepeat (0);
        header->setTripletFeel (last.getTripletFeel());
        last.getTimeSignature().copyTo (header->getTimeSignature());
        header->getTempo().setValue (last.getTempoValue());
        return header;
    }

    std::shared_ptr<MeasureHeader> SongManager::appendMeasure (Song* song)
    {
        if (song == nullptr)
            return {};

        auto last = getLastMeasureHeader (song);
        auto header = last != nullptr ? createHeaderAfter (*last) : createFirstMeasureHeader (4);

        song->appendMeasureHeader (header);

        auto& tracks = getTrackManager();

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = asScoreTrack (track))
                tracks.appendMeasureTo (*scoreTrack, header);

        return header;
    }

    std::shared_ptr<MeasureHeader> SongManager::insertMeasure (Song* song, int number)
    {
        if (song == nullptr || ! juce::isPositiveAndNotGreaterThan (number - 1, song->countMeasureHeaders()))
            return {};

        auto templateHeader = findMeasureHeader (song, number == 1 ? 1 : number - 1);

        if (templateHeader == nullptr)
            return {};

        auto header = factory->createMeasureHeader();
        templateHeader->copyTo (*factory, *header, true);

        if (number != 1)
        {
            header->setStart (header->getStart() + templateHeader->getLength());
            header->setNumber (header->getNumber() + 1);
        }

        header->setMarker (nullptr);
        header->setOpenRepeat (false);
        header->setAlternateEndings (0);
        header->setCloseRepeat (0);

        // Beats move before the renumbering, since they find their measures by number. Nothing
        // follows a measure appended at the end.
        if (auto following = number <= song->countMeasureHeaders() ? findMeasureHeader (song, number) : nullptr)
        {
            HeaderList moving;
            collectMeasureHeadersFrom (moving, song, following->getStart());
            moveMeasureHeaders (song, moving, header->getLength(), 1, true);
        }

        song->insertMeasureHeader (header->getNumber() - 1, header);

        auto& tracks = getTrackManager();

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = asScoreTrack (track))
                tracks.insertMeasureInto (*scoreTrack, header);

        return header;
    }

    bool SongManager::removeMeasure (Song* song, const std::shared_ptr<MeasureHeader>& header)
    {
        if (song == nullptr || header == nullptr)
            return false;

        auto& headers = song->getMeasureHeaders();

        if (std::find (headers.begin(), headers.end(), header) == headers.end())
            return false;

        const auto start = header->getStart();
        const auto length = header->getLength();
        std::vector<std::pair<ScoreTrack*, std::shared_ptr<Measure>>> doomed;

        for (auto& track : song->getScoreTracks())
        {
            if (auto* scoreTrack = asScoreTrack (track))
            {
                auto measure = scoreTrack->getMeasureAtTick (start);

                if (measure == nullptr)
                    return false;

                doomed.emplace_back (scoreTrack, measure);
            }
        }

        for (auto& [track, measure] : doomed)
        {
            auto& measures = track->getMeasures();
            const auto at = std::find (measures.begin(), measures.end(), measure);
            track->removeMeasure ((int) std::distance (measures.begin(), at));
        }

        HeaderList following;
        collectMeasureHeadersFrom (following, song, start + 1);
        moveMeasureHeaders (song, following, -length, -1, true);

        song->removeMeasureHeader (header->getNumber() - 1);
        return true;
    }

    bool SongManager::removeMeasureByNumber (Song* song, int number)
    {
        return removeMeasure (song, findMeasureHeader (song, number));
    }

    bool SongManager::removeMeasureAtTick (Song* song, juce::int64 tick)
    {
        return removeMeasure (song, findMeasureHeaderAtTick (song, tick));
    }

    bool SongManager::removeLastMeasure (Song* song)
    {
        return removeMeasure (song, getLastMeasureHeader (song));
    }

    void SongManager::removeMeasures (Song* song, int first, int last)
    {
        for (int i = first; i <= last; ++i)
            removeMeasureByNumber (song, first);
    }

    std::shared_ptr<MeasureHeader> SongManager::ensureMeasureHeaderAt (Song* song, juce::int64 tick)
    {
        if (song == nullptr)
            return {};

        tick = std::max (tick, firstTick);

        if (auto header = findMeasureHeaderAtTick (song, tick))
            return header;

        // Only the song's end can grow towards the tick; a tick inside a broken header list
        // (a gap between headers) is not reachable by appending.
        if (auto last = getLastMeasureHeader (song); last != nullptr && tick < getHeaderEnd (*last))
            return {};

        while (song->countMeasureHeaders() < maxMeasures)
        {
            auto header = appendMeasure (song);

            if (tick < getHeaderEnd (*header))
                return tick >= header->getStart() ? header : nullptr;
        }

        return {};
    }

    void SongManager::shiftMeasureBeats (Song* song, const MeasureHeader& header, juce::int64 delta)
    {
        if (song == nullptr)
            return;

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = asScoreTrack (track))
                if (auto measure = getTrackManager().findMeasure (*scoreTrack, header.getNumber()))
                    getMeasureManager().shiftMeasureBeats (measure.get(), delta);
    }

    void SongManager::moveMeasureHeader (MeasureHeader& header, juce::int64 deltaTicks, int deltaNumbers)
    {
        header.setStart (header.getStart() + deltaTicks);
        header.setNumber (header.getNumber() + deltaNumbers);
    }

    void SongManager::moveMeasureHeaders (Song* song, const HeaderList& headers, juce::int64 deltaTicks,
                                          int deltaNumbers, bool withBeats)
    {
        if (withBeats)
            for (auto& header : headers)
                shiftMeasureBeats (song, *header, deltaTicks);

        for (auto& header : headers)
            moveMeasureHeader (*header, deltaTicks, deltaNumbers);
    }

    void SongManager::insertMeasureHeaderAt (Song* song, int index, const std::shared_ptr<MeasureHeader>& header)
    {
        if (song != nullptr)
            song->insertMeasureHeader (index, header);
    }

    std::shared_ptr<MeasureHeader> SongManager::copyIntoMeasureHeaderAt (Song* song, const MeasureHeader& header)
    {
        auto target = findMeasureHeaderAtTick (song, header.getStart());

        if (target != nullptr)
            header.copyTo (*factory, *target, false);

        return target;
    }

    void SongManager::applyTimeSignature (Song* song, MeasureHeader& header, const TimeSignature& timeSignature)
    {
        timeSignature.copyTo (header.getTimeSignature());

        if (song == nullptr)
            return;

        HeaderList following;
        collectMeasureHeadersFrom (following, song, header.getStart() + 1);
        auto running = getHeaderEnd (header);

        for (auto& h : following)
        {
            h->setStart (running);
            running += h->getLength();
        }

        fixTrackMeasuresFrom (song, header.getStart());
    }

    void SongManager::relayMeasureHeaders (Song* song)
    {
        if (song == nullptr || song->countMeasureHeaders() == 0)
            return;

        auto& headers = song->getMeasureHeaders();
        auto running = getHeaderEnd (*headers.front());

        for (size_t i = 1; i < headers.size(); ++i)
        {
            headers[i]->setStart (running);
            running += headers[i]->getLength();
        }

        fixTrackMeasuresFrom (song, headers.front()->getStart());
    }

    void SongManager::fixTrackMeasuresFrom (Song* song, juce::int64 tick)
    {
        if (song == nullptr)
            return;

        // A track appended to while another is repaired is still repaired: the list is copied.
        const auto tracks = song->getScoreTracks();

        for (auto& track : tracks)
            if (auto* scoreTrack = asScoreTrack (track))
                getTrackManager().fixMeasuresFrom (*scoreTrack, tick);
    }

    void SongManager::sortAllMeasureBeats (Song* song)
    {
        if (song == nullptr)
            return;

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = asScoreTrack (track))
                getTrackManager().sortMeasureBeats (*scoreTrack);
    }

    //==============================================================================
    void SongManager::clearSong (Song* song)
    {
        if (song != nullptr)
            song->clear (true);
    }

    void SongManager::initNewSong (Song* song, int instrument)
    {
        if (song == nullptr)
            return;

        song->clear (true);
        song->appendMeasureHeader (createFirstMeasureHeader (4));
        insertTrack (song, createScoreTrack (song, instrument), -1);

        for (int i = 0; i < 7; ++i)
            appendMeasure (song);

        applySongDefaults (song, true);
    }

    void SongManager::applySongDefaults (Song* song, bool keepTrackState)
    {
        if (song == nullptr)
            return;

        const auto count = (int) song->getPluginSets().size();

        if (count == 0)
            song->addPluginSet (factory->createPluginSet());

        for (auto& pluginSet : song->getPluginSets())
            pluginSet->buildRenderSequence();

        clampPluginSetIndex (song, count - 1);

        song->setNextTrackNumber (1);
        int number = 1;

        for (auto& track : song->getScoreTracks())
            track->setNumber (number++);

        song->reindexTracks();

        if (keepTrackState)
            return;

        bool first = true;

        for (auto& track : song->getScoreTracks())
        {
            if (auto* scoreTrack = asScoreTrack (track))
            {
                if (scoreTrack->getInstrument() == drumInstrument)
                    if (auto firstMeasure = scoreTrack->getFirstMeasure())
                        scoreTrack->setClefFrom (*firstMeasure, Measure::drumClef, true);

                scoreTrack->setCollapsed (! first);
                first = false;
            }
        }
    }

    void SongManager::clampPluginSetIndex (Song* song, int maximum)
    {
        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                if (header->getSarnSet() > maximum)
                    header->setSarnSet (maximum > 0 ? maximum : 0);
    }

    //==============================================================================
    std::shared_ptr<ScoreTrack> SongManager::createScoreTrack (Song* song, int instrument)
    {
        if (instrument < 0)
            instrument = defaultInstrument;

        if (instrument > maxInstrument)
            return {};

        auto& instruments = getMidiInstruments();
        int stringCount = 0;
        int clef = Measure::trebleClef;

        if (juce::isPositiveAndBelow (instrument, (int) instruments.size()))
        {
            stringCount = instruments[(size_t) instrument].getStringCount();
            clef = instruments[(size_t) instrument].getClef();
        }

        StringList strings;
        createDefaultStrings (instrument, stringCount, strings);

        return createScoreTrackWith (song, {}, pickTrackColour (song), instrument, strings, clef, 0);
    }

    std::shared_ptr<ScoreTrack> SongManager::createScoreTrackWith (Song* song, const juce::String& name, juce::uint32 colour,
                                                                   int instrument, const StringList& strings, int clef, int key)
    {
        auto track = factory->createScoreTrack();
        const auto number = song != nullptr ? song->getNextTrackNumber() : 1;
        track->setNumber (number);

        track->setName (name.isNotEmpty() ? name : getDefaultTrackName (track.get()));

        track->setColour (colour);
        track->setInstrument (instrument);
        track->clearStrings();

        for (auto& s : strings)
            track->addString (s);

        if (song != nullptr)
        {
            for (auto& header : song->getMeasureHeaders())
            {
                auto measure = factory->createMeasure (header);
                measure->setClef (instrument == drumInstrument ? (int) Measure::drumClef : clef);
                measure->setKeySignature (key);
                track->insertMeasure (-1, measure);
            }
        }

        return track;
    }

    std::shared_ptr<ScoreTrack> SongManager::getOrCreateScoreTrack (Song* song, int number)
    {
        if (song == nullptr)
            return {};

        for (auto& track : song->getScoreTracks())
            if (track->getNumber() == number)
                if (auto scoreTrack = std::dynamic_pointer_cast<ScoreTrack> (track))
                    return scoreTrack;

        auto track = factory->createScoreTrack();
        track->setNumber (number);
        track->setColour (getDefaultTrackColour (number));
        song->insertTrack (track, -1);
        return track;
    }

    void SongManager::makeTuningStrings (StringList& out, const std::vector<int>& notes) const
    {
        int number = 1;

        for (auto note : notes)
            out.push_back (createInstrString (number++, note));
    }

    void SongManager::createDefaultStrings (int instrument, int stringCount, StringList& out) const
    {
        createDefaultTuning (*factory, instrument, stringCount, out);
    }

    void SongManager::createDrumStrings (StringList& out) const
    {
        createDefaultTuning (*factory, drumInstrument, drumStringCount, out);
    }

    void SongManager::insertTrack (Song* song, const std::shared_ptr<ScoreTrack>& track, int position)
    {
        if (song != nullptr)
            song->insertTrack (track, position);
    }

    std::shared_ptr<ScoreTrack> SongManager::cloneTrack (Song* song, const std::shared_ptr<ScoreTrack>& source)
    {
        if (song == nullptr || source == nullptr)
            return {};

        auto clone = createScoreTrack (song, -1);
        const auto number = clone->getNumber();

        clone->setSong (source->getSong());
        source->copyTo (*factory, *clone, false);
        clone->setNumber (number);
        clone->setName ("Clone of " + source->getName());

        const auto position = indexOfTrack (song->getScoreTracks(), source.get());
        song->insertTrack (clone, position + 1);
        return clone;
    }

    juce::String SongManager::getDefaultTrackName (const Track* track) const
    {
        if (track != nullptr && track->getNumber() > 0)
            return "Score track " + juce::String (track->getNumber());

        return {};
    }

    juce::uint32 SongManager::getDefaultTrackColour (int number) const
    {
        return defaultColours[number < 1 ? 0 : (size_t) ((number - 1) % numDefaultColours)];
    }

    juce::uint32 SongManager::pickTrackColour (const Song* song) const
    {
        if (song == nullptr)
            return defaultColours[0];

        auto isTaken = [song] (juce::uint32 colour)
        {
            for (auto& track : song->getScoreTracks())
                if (track->getColour() == colour)
                    return true;

            return false;
        };

        // Each round lightens the default colours a step further towards white.
        for (float amount = 0.0f; amount <= 1.0f; amount += 0.3f)
        {
            const float keep = 1.0f / (1.0f + amount);

            for (auto colour : defaultColours)
            {
                auto lighten = [keep] (juce::uint32 component)
                {
                    return (juce::uint32) (255.0f - (float) (255 - component) * keep);
                };

                const auto candidate = (colour & 0xFF000000u)
                                     | (lighten ((colour >> 16) & 0xFF) << 16)
                                     | (lighten ((colour >> 8) & 0xFF) << 8)
                                     | lighten (colour & 0xFF);

                if (! isTaken (candidate))
                    return candidate;
            }
        }

        return defaultColours[0];
    }

    void SongManager::removeTrack (Song* song, const std::shared_ptr<Track>& track)
    {
        if (song != nullptr && track != nullptr)
            song->removeTrack (track);
    }

    void SongManager::removeTrackByNumber (Song* song, int number)
    {
        if (song == nullptr)
            return;

        if (auto doomed = song->findScoreTrack (number))
            removeTrack (song, doomed);
    }

    bool SongManager::moveTrackUp (Song* song, const std::shared_ptr<ScoreTrack>& track)
    {
        if (song == nullptr)
            return false;

        const auto index = indexOfTrack (song->getScoreTracks(), track.get());

        if (index < 1)
            return false;

        song->moveTrack (index - 1, track);
        return true;
    }

    bool SongManager::moveTrackDown (Song* song, const std::shared_ptr<ScoreTrack>& track)
    {
        if (song == nullptr)
            return false;

        const auto index = indexOfTrack (song->getScoreTracks(), track.get());

        if (index < 0 || index + 1 >= song->countScoreTracks())
            return false;

        song->moveTrack (index + 1, track);
        return true;
    }

    std::shared_ptr<ScoreTrack> SongManager::restoreTrack (Song* song, const std::shared_ptr<ScoreTrack>& snapshot)
    {
        if (song == nullptr || snapshot == nullptr)
            return {};

        std::shared_ptr<ScoreTrack> live;

        for (auto& track : song->getScoreTracks())
            if (track->getNumber() == snapshot->getNumber())
                if ((live = std::dynamic_pointer_cast<ScoreTrack> (track)) != nullptr)
                    break;

        if (live != nullptr && live != snapshot)
        {
            snapshot->copyTo (*factory, *live, false);
            live->setSong (song);
            live->setNumber (snapshot->getNumber());
        }

        return live;
    }

    std::shared_ptr<ScoreTrack> SongManager::getLastTrack (const Song* song) const
    {
        if (song == nullptr || song->countMeasureHeaders() == 0 || song->countScoreTracks() == 0)
            return {};

        return std::dynamic_pointer_cast<ScoreTrack> (song->getScoreTracks().back());
    }

    std::shared_ptr<ScoreTrack> SongManager::getPreviousTrack (const Song* song, const Track* track) const
    {
        if (song == nullptr || song->countMeasureHeaders() == 0)
            return {};

        const auto index = indexOfTrack (song->getScoreTracks(), track);

        if (index < 1)
            return {};

        return std::dynamic_pointer_cast<ScoreTrack> (song->getScoreTracks()[(size_t) index - 1]);
    }

    std::shared_ptr<ScoreTrack> SongManager::getNextTrack (const Song* song, const Track* track) const
    {
        if (song == nullptr || song->countMeasureHeaders() == 0)
            return {};

        const auto index = indexOfTrack (song->getScoreTracks(), track);

        if (index < 0 || index + 1 >= song->countScoreTracks())
            return {};

        return std::dynamic_pointer_cast<ScoreTrack> (song->getScoreTracks()[(size_t) index + 1]);
    }

    bool SongManager::isFirstTrack (const Song* song, const Track* track) const
    {
        return song != nullptr && song->countMeasureHeaders() > 0 && track != nullptr
            && song->countScoreTracks() > 0 && song->getScoreTracks().front().get() == track;
    }

    bool SongManager::isLastTrack (const Song* song, const Track* track) const
    {
        return song != nullptr && song->countMeasureHeaders() > 0 && track != nullptr
            && song->countScoreTracks() > 0 && song->getScoreTracks().back().get() == track;
    }

    int SongManager::indexOfTrack (const TrackList& tracks, const Track* track)
    {
        for (size_t i = 0; i < tracks.size(); ++i)
            if (tracks[i].get() == track)
                return (int) i;

        return -1;
    }

    int SongManager::chooseStringForPitch (const StringList& strings, int pitch)
    {
        int best = -1;
        int result = 0;

        for (auto& s : strings)
        {
            const auto difference = pitch - s->getTuning();

            if (best < 0 || (difference >= 0 && difference < best))
            {
                best = difference;
                result = s->getNumber();
            }
        }

        return result;
    }

    //==============================================================================
    std::shared_ptr<Measure> SongManager::getOrCreateMeasureAtTick (Song* song, ScoreTrack& track, juce::int64 tick)
    {
        tick = std::max (tick, firstTick);

        if (auto measure = track.getMeasureAtTick (tick))
            return measure;

        if (! ensureTrackMeasuresTo (song, track, tick))
            return {};

        return track.getMeasureAtTick (tick);
    }

    bool SongManager::ensureTrackMeasuresTo (Song* song, ScoreTrack& track, juce::int64 tick)
    {
        if (song == nullptr)
            return false;

        const bool reached = ensureMeasureHeaderAt (song, tick) != nullptr;

        std::unordered_set<const MeasureHeader*> present;

        for (auto& measure : track.getMeasures())
            present.insert (measure->getHeader().get());

        for (auto& header : song->getMeasureHeaders())
            if (present.count (header.get()) == 0)
                track.insertMeasure (-1, factory->createMeasure (header));

        return reached;
    }

    std::shared_ptr<Beat> SongManager::notesToBeats (Measure* measure, TempNoteList& notes, int index, bool allowTriplets,
                                                     std::shared_ptr<Note>* outNote, int pitch, juce::int64 firstStart)
    {
        if (measure == nullptr || notes.empty())
            return {};

        auto& measures = getMeasureManager();
        const Duration sixtyFourth (Duration::sixtyFourth);
        const auto end = getMeasureEnd (*measure);
        auto position = measure->getHeader()->getStart();
        auto velocity = Velocities::defaultVelocity;
        std::shared_ptr<Beat> lastFilled;

        // Only the notes that begin (or, broken, end) inside the measure take part in it; the rest
        // of a long song's list is not walked at every grid step. Kept in list order.
        std::vector<TempNote*> active;
        active.reserve (notes.size());

        for (auto& n : notes)
            if (n->start < end || n->end < end)
                active.push_back (n.get());

        auto isPlaced = [] (const TempNote* n) { return n->end - n->start < noteGridTicks; };
        bool pruned = false;

        auto dropPlacedNotes = [&]
        {
            if (pruned)
                notes.erase (std::remove_if (notes.begin(), notes.end(), [&] (auto& n) { return isPlaced (n.get()); }),
                             notes.end());
        };

        // Grid steps from 'from' until the first grid tick at or past 'limit'.
        auto stepsBefore = [] (juce::int64 from, juce::int64 limit) -> juce::int64
        {
            return limit > from ? (limit - from + noteGridTicks - 1) / noteGridTicks : 0;
        };

        while (position < end && ! active.empty())
        {
            // On along the grid to the first tick where a note has begun (or the measure's end).
            auto firstStart = active.front()->start;

            for (auto* n : active)
                firstStart = std::min (firstStart, n->start);

            position += noteGridTicks * std::min (stepsBefore (position, firstStart), stepsBefore (position, end));

            if (position >= end)
                break;

            // The stretch lasts while the same notes sound, and ends when one of them does: it
            // runs to the first grid tick where a note has ended or another has begun.
            auto firstEnd = end, nextStart = end;
            int count = 0;
            int sum = 0;

            for (auto* n : active)
            {
                firstEnd = std::min (firstEnd, n->end);

                if (n->start <= position)
                {
                    ++count;
                    sum += n->velocity;
                }
                else
                {
                    nextStart = std::min (nextStart, n->start);
                }
            }

            const auto steps = (int) stepsBefore (position, std::min ({ end, firstEnd, nextStart }));

            if (steps > 0 && count > 0 && sum > 0)
                velocity = sum / count;

            const auto duration = Duration::fromTicks (steps * noteGridTicks, sixtyFourth, noteFitTolerance,
                                                       allowTriplets, true);
            auto held = duration.getTicks();

            // A stretch always advances, so a note that ended before it cannot stall the walk.
            if (held <= 0)
                held = noteGridTicks;

            auto beat = measures.getOrCreateBeat (measure, position);
            beat->setDuration (duration);
            auto* voice = beat->getVoice (index);

            if (voice == nullptr)
            {
                dropPlacedNotes();
                return lastFilled;
            }

            voice->setVelocity (Velocities::snapToDynamic (velocity));

            for (auto* n : active)
            {
                if (n->start > position)
                    continue;

                auto note = factory->createNote();
                note->setFret (n->pitch);
                note->setString (0);
                note->setTied (position != n->firstStart);
                voice->addNote (note);

                if (outNote != nullptr && n->start == n->firstStart && n->pitch == pitch && n->firstStart == firstStart)
                    *outNote = note;

                n->start = std::min (n->end, n->start + held);
            }

            lastFilled = beat;

            active.erase (std::remove_if (active.begin(), active.end(), isPlaced), active.end());
            pruned = true;

            position += held;
        }

        dropPlacedNotes();
        return lastFilled;
    }

    void SongManager::fillMeasuresFromNotes (Song* song, ScoreTrack& track, TempNoteList& notes, bool allowTriplets)
    {
        auto tick = firstTick;

        while (! notes.empty())
        {
            auto measure = getOrCreateMeasureAtTick (song, track, tick);

            if (measure == nullptr)
                break;

            notesToBeats (measure.get(), notes, 0, allowTriplets, nullptr, 0, 0);

            // Measures before the next note would get nothing: go straight to it.
            tick = getMeasureEnd (*measure);

            if (! notes.empty())
            {
                auto earliest = notes.front()->start;

                for (auto& n : notes)
                    earliest = std::min (earliest, n->start);

                tick = std::max (tick, earliest);
            }
        }
    }

    void SongManager::setPercussionNoteEnds (Song* song, ScoreTrack& track, TempNoteList& notes)
    {
        if (notes.empty())
            return;

        const auto lastStart = notes.back()->start;
        juce::int64 lastEnd = notes.back()->end;

        for (auto n = notes.rbegin(); n != notes.rend() && (*n)->start == lastStart; ++n)
            lastEnd = std::max (lastEnd, (*n)->end);

        // The track gets measures up to the last end; the measure holding it ends the reach.
        auto reached = firstTick;

        if (lastEnd >= firstTick)
            if (auto measure = getOrCreateMeasureAtTick (song, track, lastEnd))
                reached = getHeaderEnd (*measure->getHeader());

        auto limit = std::max (reached, lastEnd);
        const TempNote* previous = nullptr;

        for (auto n = notes.rbegin(); n != notes.rend(); ++n)
        {
            auto& note = **n;

            if (previous != nullptr && note.start != previous->start)
                limit = previous->start;

            auto available = limit;

            if (auto measure = track.getMeasureAtTick (note.start))
                available = std::min (available, getHeaderEnd (*measure->getHeader()));

            note.end = note.start + Duration::floorToPlainTicks (available - note.start);
            previous = &note;
        }
    }

    //==============================================================================
    void SongManager::addFirstMeasure (Song* song, int numerator)
    {
        // Every score track gets its measure too, so the song keeps one measure per header.
        auto header = appendMeasure (song);
        header->getTimeSignature().setNumerator (numerator);
        header->getTimeSignature().getDenominator().setValue (Duration::quarter);
    }

    void SongManager::appendMeasuresToCover (Song* song, double seconds)
    {
        const auto played = song->getPlayedLengthSeconds();

        if (! (seconds > played))
            return;

        auto last = getLastMeasureHeader (song);
        const auto step = last != nullptr ? last->getLengthInSeconds() : 2.0;

        if (! (step > 0.0))
            return;

        const auto wanted = std::ceil ((seconds - played) / step);
        const auto room = (double) (maxMeasures - song->countMeasureHeaders());
        const auto count = (int) juce::jlimit (0.0, std::max (0.0, room), wanted);

        for (int i = 0; i < count; ++i)
            insertMeasure (song, song->countMeasureHeaders() + 1);
    }

    bool SongManager::fitToAudio (Song* song, int audioTrackIndex, const std::shared_ptr<AudioTrackData>& data, int fit)
    {
        if (song == nullptr || ! juce::isPositiveAndBelow (audioTrackIndex, (int) song->getAudioTracks().size()))
            return false;

        auto track = song->getAudioTracks()[(size_t) audioTrackIndex];

        if (track == nullptr)
            return false;

        if (data == nullptr)
        {
            track->setAudioData (nullptr);
            track->setCollapsed (true);
            return true;
        }

        auto& analysis = data->getTimePositions();
        const auto beatUnit = Duration::isValidNoteValue (analysis.beatUnit) ? analysis.beatUnit : (int) Duration::quarter;

        if (song->countMeasureHeaders() == 0)
            addFirstMeasure (song, usableNumerator (nearest (analysis.getAverageBeatsPerBar()), 4));

        {
            const juce::ScopedLock sl (song->getLock());

            if (song->getPlayedMeasureCount (true) == 0)
                song->rebuildPlaybackMap();
        }

        const auto existing = song->countMeasureHeaders();
        const auto audioEnd = data->getLengthInSeconds() + data->getTimeOffset();
        auto& bars = analysis.bars;

        // Bars too short to hold a tempo are not fitted on their own (a tempo from them would be
        // absurd, or a division by nothing); the first one long enough sets the lead-in.
        auto firstFitted = std::find_if (bars.begin(), bars.end(),
                                         [] (auto& bar) { return bar.duration >= minFittedBarSeconds; });

        if (fit > 0 && firstFitted != bars.end())
        {
            auto leadInSignature = factory->createTimeSignature (usableNumerator (firstFitted->beatCount, 4), beatUnit);
            const auto leadInTempo = fittedTempo (leadInSignature->getBarTicks(), firstFitted->duration);

            auto remaining = analysis.beats.empty() ? 0.0 : analysis.beats.front().time;
            int number = 1;

            while (remaining > analysis.startTime)
            {
                if (number - 1 >= existing
                     && (song->countMeasureHeaders() >= maxMeasures || insertMeasure (song, number) == nullptr))
                    break;

                auto header = song->getMeasureHeader (number - 1);
                applyTimeSignature (song, *header, *leadInSignature);
                header->getTempo().setValue (leadInTempo);
                remaining -= header->getLengthInSeconds();
                ++number;
            }

            data->changeTimeOffset (data->getTimeOffset() - remaining);

            auto reached = bars.front().start;
            auto position = number - 1;

            for (auto& bar : bars)
            {
                const auto wanted = bar.start + bar.duration - reached;

                if (bar.duration < minFittedBarSeconds || wanted < minFittedBarSeconds)
                    continue;

                auto numerator = usableNumerator (bar.beatCount, 4);
                auto denominator = beatUnit;

                if (position < existing)
                {
                    numerator = song->getMeasureHeader (position)->getNumerator();
                    denominator = song->getMeasureHeader (position)->getDenominatorValue();
                }
                else if (song->countMeasureHeaders() >= maxMeasures || insertMeasure (song, position + 1) == nullptr)
                {
                    break;
                }

                auto signature = factory->createTimeSignature (numerator, denominator);
                const auto tempo = fittedTempo (signature->getBarTicks(), wanted);
                auto fitted = wanted;

                if (auto header = song->getMeasureHeader (position))
                {
                    applyTimeSignature (song, *header, *signature);
                    header->getTempo().setValue (tempo);
                    fitted = header->getLengthInSeconds();
                }

                reached += fitted;
                ++position;
            }
        }
        else
        {
            appendMeasuresToCover (song, audioEnd);
        }

        track->setAudioData (data);
        track->setLocked (false);
        return true;
    }

    std::shared_ptr<ScoreTrack> SongManager::addBackingTrack (Song* song, int scoreTrackIndex,
                                                              const std::shared_ptr<AudioTrackData>& data, int tempo)
    {
        if (song == nullptr)
            return {};

        if (song->countMeasureHeaders() == 0)
            addFirstMeasure (song, usableNumerator (data != nullptr ? nearest (data->getTimePositions().getAverageBeatsPerBar()) : 0, 4));

        std::shared_ptr<ScoreTrack> track;

        if (juce::isPositiveAndBelow (scoreTrackIndex, song->countScoreTracks()))
            track = std::dynamic_pointer_cast<ScoreTrack> (song->getScoreTracks()[(size_t) scoreTrackIndex]);

        if (track == nullptr)
        {
            track = createScoreTrack (song, -1);

            if (track == nullptr)
                return {};

            song->insertTrack (track, -1);
        }

        if (data != nullptr)
        {
            auto& analysis = data->getTimePositions();

            if (! analysis.bars.empty() && nearest (analysis.getAverageTempo()) == tempo)
            {
                song->rebuildPlaybackMap();
            }
            else if (tempo > 0)
            {
                setTempoAll (song, juce::jlimit (minFittedTempo, maxFittedTempo, tempo));
                song->rebuildPlaybackMap();
            }

            {
                const juce::ScopedLock sl (song->getLock());

                if (song->getPlayedMeasureCount (true) == 0)
                    song->rebuildPlaybackMap();
            }

            appendMeasuresToCover (song, data->getLengthInSeconds() + data->getTimeOffset());
        }

        track->setAudioData (data);
        return track;
    }

    //==============================================================================
    void SongManager::setTempo (MeasureHeader& header, int bpm)
    {
        header.getTempo().setValue (bpm);
    }

    void SongManager::copyTempo (MeasureHeader& header, const MeasureHeader& source)
    {
        header.getTempo().setValue (source.getTempoValue());
    }

    void SongManager::setTempoRange (Song* song, int first, int count, int bpm)
    {
        if (song == nullptr)
            return;

        for (auto& header : song->getMeasureHeaders())
        {
            if (header->getNumber() >= first + count)
                break;

            if (header->getNumber() >= first)
                setTempo (*header, bpm);
        }
    }

    void SongManager::setTempoAll (Song* song, int bpm)
    {
        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                setTempo (*header, bpm);
    }

    void SongManager::setTempoFrom (Song* song, int number, int bpm)
    {
        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                if (header->getNumber() >= number)
                    setTempo (*header, bpm);
    }

    void SongManager::setTempoSection (Song* song, int number, int bpm)
    {
        if (song == nullptr)
            return;

        int sectionTempo = 0;
        bool started = false;

        for (auto& header : song->getMeasureHeaders())
        {
            if (header->getNumber() < number)
                continue;

            if (! started)
            {
                if (header->getNumber() != number)
                    continue;

                sectionTempo = header->getTempoValue();
                setTempo (*header, bpm);
                started = true;
                continue;
            }

            if (header->getTempoValue() != sectionTempo)
                break;

            setTempo (*header, bpm);
        }
    }

    void SongManager::setOpenRepeat (Song* song, int number, bool on)
    {
        if (auto header = findMeasureHeader (song, number))
            if (header->isOpenRepeat() != on)
                header->setOpenRepeat (on);
    }

    void SongManager::toggleOpenRepeat (Song* song, int number)
    {
        if (auto header = findMeasureHeader (song, number))
            header->setOpenRepeat (! header->isOpenRepeat());
    }

    void SongManager::setCloseRepeat (Song* song, int number, int count)
    {
        if (auto header = findMeasureHeader (song, number))
            header->setCloseRepeat (count);
    }

    int SongManager::getCloseRepeat (const Song* song, int number) const
    {
        auto header = findMeasureHeader (song, number);
        return header != nullptr ? header->getCloseRepeat() : 0;
    }

    void SongManager::setAlternateEnding (Song* song, int number, int mask)
    {
        if (auto header = findMeasureHeader (song, number))
            header->setAlternateEndings (mask);
    }

    bool SongManager::setAlternateEndings (Song* song, const SongSegment& segment, int mask)
    {
        if (segment.headers.empty() || segment.trackSegments.empty())
            return false;

        if (std::all_of (segment.headers.begin(), segment.headers.end(),
                         [mask] (auto& h) { return h->getAlternateEndings() == mask; }))
            return false;

        for (size_t i = 0; i < segment.headers.size(); ++i)
        {
            auto& header = *segment.headers[i];

            // A later ending needs the repeated part to end right before it.
            if (i == 0 && (mask & 1) == 0)
                if (auto before = findMeasureHeader (song, header.getNumber() - 1))
                    if (before->getCloseRepeat() == 0 && before->getAlternateEndings() != mask)
                        before->setCloseRepeat (1);

            header.setAlternateEndings (mask);

            if (header.getCloseRepeat() >= 1)
                break;
        }

        return true;
    }

    void SongManager::setTripletFeel (MeasureHeader& header, int value)
    {
        header.setTripletFeel (value);
    }

    //==============================================================================
    bool SongManager::setMarker (Song* song, int number, const juce::String& letter, const juce::String& text,
                                 juce::uint32 colour)
    {
        auto header = findMeasureHeader (song, number);

        if (header == nullptr)
            return false;

        auto marker = header->getMarker();

        if (text.isEmpty())
        {
            if (marker == nullptr)
                return false;

            header->setMarker (nullptr);
            return true;
        }

        if (marker != nullptr)
        {
            if (marker->getLetter() == letter && marker->getText() == text && marker->getColour() == colour)
                return false;
        }
        else
        {
            marker = factory->createMarker();
            header->setMarker (marker);
        }

        marker->setMeasure (header->getNumber());
        marker->setLetter (letter);
        marker->setText (text);
        marker->setColour (colour);
        return true;
    }

    bool SongManager::setMarkerFrom (Song* song, const Marker& marker)
    {
        return setMarker (song, marker.getMeasure(), marker.getLetter(), marker.getText(), marker.getColour());
    }

    bool SongManager::removeMarker (Song* song, int number)
    {
        auto header = findMeasureHeader (song, number);

        if (header == nullptr || ! header->hasMarker())
            return false;

        header->setMarker (nullptr);
        return true;
    }

    void SongManager::removeAllMarkers (Song* song)
    {
        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                header->setMarker (nullptr);
    }

    std::shared_ptr<Marker> SongManager::getMarker (const Song* song, int number) const
    {
        auto header = findMeasureHeader (song, number);
        return header != nullptr ? header->getMarker() : nullptr;
    }

    bool SongManager::hasMarkers (const Song* song) const
    {
        return song != nullptr
            && std::any_of (song->getMeasureHeaders().begin(), song->getMeasureHeaders().end(),
                            [] (auto& h) { return h->hasMarker(); });
    }

    void SongManager::collectMarkers (const Song* song, std::vector<std::shared_ptr<Marker>>& out) const
    {
        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                if (header->hasMarker())
                    out.push_back (header->getMarker());
    }

    std::shared_ptr<Marker> SongManager::findPreviousMarker (const Song* song, int number) const
    {
        std::shared_ptr<MeasureHeader> best;

        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                if (header->hasMarker() && header->getNumber() < number
                     && (best == nullptr || header->getNumber() > best->getNumber()))
                    best = header;

        return best != nullptr ? best->getMarker() : nullptr;
    }

    std::shared_ptr<Marker> SongManager::findNextMarker (const Song* song, int number) const
    {
        std::shared_ptr<MeasureHeader> best;

        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                if (header->hasMarker() && header->getNumber() > number
                     && (best == nullptr || header->getNumber() < best->getNumber()))
                    best = header;

        return best != nullptr ? best->getMarker() : nullptr;
    }

    std::shared_ptr<Marker> SongManager::findFirstMarker (const Song* song) const
    {
        return findNextMarker (song, std::numeric_limits<int>::min());
    }

    std::shared_ptr<Marker> SongManager::findLastMarker (const Song* song) const
    {
        return findPreviousMarker (song, std::numeric_limits<int>::max());
    }
}
