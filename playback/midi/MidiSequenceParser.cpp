#include "playback/midi/MidiSequenceParser.h"

#include "score/model/Beat.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/MidiRepeatController.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Track.h"
#include "score/model/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr juce::int64 quarterTicks = 960;

        // Natural harmonics: fret class -> semitones above the open string.
        constexpr int harmonicTable[6][2] = { { 12, 12 }, { 9, 28 }, { 5, 24 }, { 7, 19 }, { 4, 28 }, { 3, 31 } };

        int clamp7 (juce::int64 v) noexcept     { return (int) juce::jlimit<juce::int64> (0, 127, v); }

        bool isPlayableVoice (const Beat& beat)
        {
            auto* voice = beat.getVoice();
            return voice != nullptr && ! voice->isEmpty();
        }

        int openPitch (const ScoreTrack& track, int stringNumber)
        {
            for (auto& s : track.getStrings())
                if (s != nullptr && s->getNumber() == stringNumber)
                    return s->getTuning();

            return 0;
        }

        bool isPlainValue (const Beat& beat, int value)
        {
            const auto& d = beat.getDuration();
            return d.getValue() == value && ! d.isDotted() && ! d.isDoubleDotted() && d.getDivisionType().isNormal();
        }

        /** The bit a string number takes in a beat's string set; numbers beyond the set take
            every bit, so they always fall through to a look at the notes themselves. */
        juce::uint64 stringBit (int stringNumber) noexcept
        {
            return juce::isPositiveAndBelow (stringNumber, 64) ? (juce::uint64) 1 << stringNumber : ~(juce::uint64) 0;
        }

        /** Whether the note plays as written: none of the effects that emitBeatNotes and
            soundingLength play out or look at (a hammer-on only changes the next note). */
        bool playsAsWritten (const Note& note) noexcept
        {
            const auto& e = note.getEffect();
            return ! note.isTied()
                && ! (e.isLetRing() || e.isDeadNote() || e.isPalmMute() || e.isStaccato()
                      || e.isGhostNote() || e.isAccentuatedNote() || e.isHeavyAccentuatedNote()
                      || e.isFadeIn() || e.isFadeOut() || e.isSlide() || e.isVibrato())
                && ! e.hasSubEffect();
        }

        /** The note values whose plain length a track pass keeps: 0 to 64. */
        constexpr int plainValueCount = 65;

        constexpr std::array<juce::int64, plainValueCount> makeUnknownTicks() noexcept
        {
            std::array<juce::int64, plainValueCount> a {};

            for (auto& t : a)
                t = -1;

            return a;
        }

        Note* noteOnString (const Beat& beat, int stringNumber)
        {
            if (auto* voice = beat.getVoice())
                for (auto& n : voice->getNotes())
                    if (n != nullptr && n->getString() == stringNumber)
                        return n.get();

            return nullptr;
        }
    }

    /** One beat of a track in played order, with what the look-aheads and look-backs ask of it,
        so that they run over a flat array instead of the model's objects. */
    struct MidiSequenceParser::PlayedBeat
    {
        /** Leaves the fields unset: every entry is made by fill, which sets them all, and an
            entry appended to the track's list is then written once instead of twice. */
        PlayedBeat() noexcept {}

        const Beat* beat;
        juce::int64 shift;
        juce::int64 ticks;
        juce::uint64 strings;           // stringBit of every note in its first voice
        juce::uint64 untied;            // strings whose first note here is not tied
        juce::uint64 ownStrings;        // the strings of its notes that have their own bit
        juce::uint64 ownHammers;        // those of them whose first note here is hammered on
        bool playable;                  // a first voice that is not empty
        bool noNotes;                   // a first voice without notes (or none)
        bool exact;                     // every note's string has its own bit
        bool plain;                     // notes that play as written, each on a string with its own bit
        juce::int8 stroke;              // the stroke's direction

        static PlayedBeat of (const Beat& b, juce::int64 shift)
        {
            PlayedBeat e;
            e.fill (b, shift, nullptr);
            return e;
        }

        /** A beat's length in ticks. An undotted value whose ratio leaves it as it is (enters
            equal to times) has a length that depends on the value alone, so a track pass keeps
            each one it has worked out (-1 where not yet) and most beats look theirs up. */
        static juce::int64 ticksOf (const Duration& d, juce::int64* plainTicks) noexcept
        {
            const auto value = d.getValue();
            const auto& division = d.getDivisionType();

            if (plainTicks == nullptr || d.isDotted() || d.isDoubleDotted() || division.getEnters() != division.getTimes()
                 || ! juce::isPositiveAndBelow (value, plainValueCount))
                return d.getTicks();

            auto& known = plainTicks[value];

            if (known < 0)
                known = d.getTicks();

            return known;
        }

        /** Fills the fields in place: the bits are gathered in locals and stored once, so
            that a beat appended to the track's list is written straight into it. */
        void fill (const Beat& b, juce::int64 beatShift, juce::int64* plainTicks)
        {
            beat = &b;
            shift = beatShift;
            ticks = ticksOf (b.getDuration(), plainTicks);
            const auto direction = b.getStroke().getDirection();
            juce::uint64 s = 0, u = 0, own = 0, h = 0;
            bool isExact = true, isPlayable = false, isNoteless = true, isPlain = true;

            if (auto* voice = b.getVoice())
            {
                isPlayable = ! voice->isEmpty();
                isNoteless = voice->getNumNotes() == 0;

                for (auto& n : voice->getNotes())
                {
                    if (n == nullptr)
                    {
                        isPlain = false;
                        continue;
                    }

                    const auto bit = stringBit (n->getString());
                    const auto& effect = n->getEffect();

                    if (isPlain && ! playsAsWritten (*n))
                        isPlain = false;

                    if (bit == ~(juce::uint64) 0)
                    {
                        isExact = false;
                    }
                    else
                    {
                        if ((s & bit) == 0 && ! n->isTied())
                            u |= bit;

                        if ((own & bit) == 0)
                        {
                            own |= bit;

                            if (effect.isHammer())
                                h |= bit;
                        }
                    }

                    s |= bit;
                }
            }

            strings = s;
            untied = u;
            ownStrings = own;
            ownHammers = h;
            playable = isPlayable;
            noNotes = isNoteless;
            exact = isExact;
            plain = isPlayable && ! isNoteless && isExact && isPlain;
            stroke = (juce::int8) juce::jlimit (-1, 1, direction);
        }
    };

    /** The lists of a track pass: one set serves every track of a parse, so that they are
        allocated once and not again for each track. */
    struct MidiSequenceParser::PassLists
    {
        std::vector<Measure*> measures;         // per played position; null where the track has none
        std::vector<int> firstBeat;             // per indexed position: index into beats
        std::vector<int> reachBack;             // per played position: the earliest one a look-back reaches
        std::vector<PlayedBeat> beats;          // the beats of the positions indexed so far
        std::vector<juce::uint64> stops;        // per beat: the strings whose look-ahead stops or changes there,
                                                // and after the last one indexed, every string
        std::vector<int> offsets;

        void clear()
        {
            measures.clear();
            firstBeat.clear();
            reachBack.clear();
            beats.clear();
            stops.clear();
            offsets.clear();
        }
    };

    struct MidiSequenceParser::TrackPass
    {
        MidiSequenceHandler& handler;
        const PlayedList& played;
        ScoreTrack& track;
        int id = 0;
        bool percussion = false;

        PassLists& lists;
        std::vector<Measure*>& measures = lists.measures;
        std::vector<int>& firstBeat = lists.firstBeat;
        std::vector<int>& reachBack = lists.reachBack;
        std::vector<PlayedBeat>& beats = lists.beats;
        std::vector<juce::uint64>& stops = lists.stops;
        std::vector<int>& offsets = lists.offsets;
        std::array<int, 64> openPitches {};
        int hammerBase = -1, hammerCursor = 0;
        juce::uint64 anyHammers = 0;        // every ownHammers indexed so far
        std::array<juce::int64, plainValueCount> plainTicks = makeUnknownTicks();

        // Set by emitMeasure for the measure being played out.
        const Measure* measure = nullptr;
        int measurePosition = -1;           // its played position
        bool straight = true;               // no triplet feel: beats play as written
        int measureFirst = 0;               // the index of its first beat
        int lookBackLowest = 0;             // the earliest beat its look-backs reach
        juce::uint64 hammered = 0;

        void index (int loopFirstMeasure)
        {
            const auto& all = track.getMeasures();
            const auto count = played.size();
            measures.resize (count);
            reachBack.resize (count);
            firstBeat.reserve (count + 1);
            size_t total = 0;

            for (size_t p = 0; p < count; ++p)
            {
                const auto headerIndex = played[p]->headerIndex;
                auto* m = juce::isPositiveAndBelow (headerIndex, (int) all.size()) ? all[(size_t) headerIndex].get() : nullptr;
                measures[p] = m;

                if (m != nullptr)
                    total += m->getBeats().size();

                // A look-back stops at a position without a measure, and at one before the loop.
                if (p == 0)
                    reachBack[p] = 0;
                else
                {
                    auto* before = measures[p - 1];
                    const bool barrier = before == nullptr
                                         || (loopFirstMeasure > 0 && before->getHeader() != nullptr
                                             && before->getHeader()->getNumber() < loopFirstMeasure);
                    reachBack[p] = barrier ? (int) p : reachBack[p - 1];
                }
            }

            beats.reserve (total);
            stops.reserve (total + 1);
            stops.push_back (~(juce::uint64) 0);

            for (int s = 0; s < (int) openPitches.size(); ++s)
                openPitches[(size_t) s] = openPitch (track, s);
        }

        /** Indexes the beats of the next played positions; false once all are. The beats are
            taken a few measures at a time as the walk reaches them: a short tight loop over
            the model, whose objects are then still in cache when the notes are played out. */
        bool extend()
        {
            if (firstBeat.size() >= measures.size())
                return false;

            const auto target = beats.size() + 32;
            stops.pop_back();

            for (auto p = firstBeat.size(); p < measures.size() && beats.size() < target; ++p)
            {
                firstBeat.push_back ((int) beats.size());

                if (auto* m = measures[p])
                {
                    const auto shift = played[p]->tickShift;

                    for (auto& b : m->getBeats())
                    {
                        auto& e = beats.emplace_back();
                        e.fill (*b, shift, plainTicks.data());
                        anyHammers |= e.ownHammers;
                        stops.push_back (! e.playable ? 0 : (e.noNotes || ! e.exact ? ~(juce::uint64) 0 : e.strings));
                    }
                }
            }

            stops.push_back (~(juce::uint64) 0);
            return true;
        }

        /** The first beat from i on whose stops has the bit, indexing on as far as needed;
            beats.size() when there is none. */
        size_t nextStop (size_t i, juce::uint64 bit)
        {
            while (i >= stops.size())
                if (! extend())
                    return i;

            for (;;)
            {
                // The stop after the last indexed beat ends every scan without a bounds check.
                const auto* s = stops.data();

                while ((s[i] & bit) == 0)
                    ++i;

                if (i < beats.size() || ! extend())
                    return i;
            }
        }

        /** The index of a position's first beat, indexing up to it. */
        int beatsOf (int position)
        {
            while ((int) firstBeat.size() <= position && extend()) {}
            return juce::isPositiveAndBelow (position, (int) firstBeat.size()) ? firstBeat[(size_t) position] : (int) beats.size();
        }

        Measure* measureAt (int position) const
        {
            return juce::isPositiveAndBelow (position, (int) measures.size()) ? measures[(size_t) position] : nullptr;
        }

        /** Whether the latest note before 'from' (back to 'lowest') on a string with its own
            bit is hammered on. The answer is kept as the walk goes on: each beat is taken in
            once instead of scanning back from every note. */
        bool hammeredBefore (int lowest, int from, juce::uint64 bit)
        {
            // Without a hammer-on among the beats indexed so far, there is none to find.
            if (anyHammers == 0)
                return false;

            if (hammerBase != lowest || hammerCursor > from + 1)
            {
                hammerBase = lowest;
                hammerCursor = lowest;
                hammered = 0;
            }

            for (; hammerCursor <= from; ++hammerCursor)
            {
                const auto& e = beats[(size_t) hammerCursor];
                hammered = (hammered & ~e.ownStrings) | e.ownHammers;
            }

            return (hammered & bit) != 0;
        }

        int pitchOfString (int stringNumber) const
        {
            return juce::isPositiveAndBelow (stringNumber, (int) openPitches.size()) ? openPitches[(size_t) stringNumber]
                                                                                     : openPitch (track, stringNumber);
        }
    };

    MidiSequenceParser::MidiSequenceParser (std::shared_ptr<Song> s, std::shared_ptr<void> ctx, int f,
                                            std::shared_ptr<ScoreTrack> only)
        : song (std::move (s)), context (std::move (ctx)), flags (f), onlyTrack (std::move (only)),
          tickOffset ((f & startAtZero) != 0 ? -960 : 0)
    {
    }

    MidiSequenceParser::~MidiSequenceParser() = default;

    void MidiSequenceParser::measureStarted (ScoreTrack&, int, int, juce::int64) {}
    void MidiSequenceParser::trackFinished (ScoreTrack&) {}

    int MidiSequenceParser::getTrackId (const ScoreTrack& track) const     { return track.getChannelId(); }

    int MidiSequenceParser::tempoToMicroseconds (int bpm, int percent) noexcept
    {
        const auto tempo = std::max (1, bpm);
        const auto rate = std::max (1, percent);
        const auto micros = (juce::int64) (60.0 / tempo * 100000000.0 / rate);
        return (int) juce::jlimit<juce::int64> (1, 0xffffff, micros);
    }

    //==============================================================================
    MidiSequenceParser::PlayedList MidiSequenceParser::buildPlayedList() const
    {
        PlayedList list;

        if (song == nullptr || song->countMeasureHeaders() == 0)
            return list;

        MidiRepeatController walk (*song, loopFirstMeasure, loopLastMeasure);

        while (! walk.isFinished())
        {
            const auto index = walk.getCursor();
            const auto shift = walk.getTickShift();
            walk.advance();

            if (walk.isPlayed())
                list.push_back (std::make_shared<MidiMeasureHelper> (MidiMeasureHelper { index, shift }));
        }

        return list;
    }

    void MidiSequenceParser::parse (MidiSequenceHandler& handler)
    {
        tempoTrackId = 0;

        if (song != nullptr)
        {
            const auto played = buildPlayedList();

            if ((flags & pitchBendRangeSetup) != 0)
            {
                for (auto& t : song->getScoreTracks())
                {
                    auto* scoreTrack = dynamic_cast<ScoreTrack*> (t.get());

                    if (scoreTrack == nullptr)
                        continue;

                    const auto tick = (juce::int64) tickOffset + quarterTicks;
                    const auto id = getTrackId (*scoreTrack);
                    handler.controller (tick, id, 101, 0);
                    handler.controller (tick, id, 100, 0);
                    handler.controller (tick, id, 6, 12);
                    handler.controller (tick, id, 38, 0);
                }
            }

            firstTrackDone = false;

            for (auto& t : song->getScoreTracks())
            {
                auto* scoreTrack = dynamic_cast<ScoreTrack*> (t.get());

                if (scoreTrack != nullptr && (onlyTrack == nullptr || onlyTrack.get() == scoreTrack))
                    emitTrack (handler, played, scoreTrack);
            }
        }

        handler.finish();
    }

    //==============================================================================
    void MidiSequenceParser::emitTrack (MidiSequenceHandler& handler, const PlayedList& played, ScoreTrack* track)
    {
        if (track == nullptr)
            return;

        if (lists == nullptr)
            lists = std::make_unique<PassLists>();

        lists->clear();
        TrackPass pass { handler, played, *track, getTrackId (*track), track->getBank() == 128, *lists };
        pass.index (loopFirstMeasure);

        handler.pitchBend ((juce::int64) tickOffset + quarterTicks, pass.id, 64, -1, false);

        if ((flags & trackSetup) != 0)
            emitTrackSetup (pass);

        const MeasureHeader* previousHeader = nullptr;
        int previousIndex = -1;

        // The headers are looked at in place: a copy of each one's pointer per played measure and
        // track would cost two atomic count changes every time.
        const auto& headers = song->getMeasureHeaders();

        for (int position = 0; position < (int) played.size(); ++position)
        {
            const auto& entry = *played[(size_t) position];
            auto* header = juce::isPositiveAndBelow (entry.headerIndex, (int) headers.size()) ? headers[(size_t) entry.headerIndex].get()
                                                                                           : nullptr;

            if (header == nullptr)
                continue;

            if (! firstTrackDone)
            {
                const auto tick = header->getStart() + tickOffset + entry.tickShift;

                if (previousHeader == nullptr
                     || header->getNumerator() != previousHeader->getNumerator()
                     || header->getDenominatorValue() != previousHeader->getDenominatorValue())
                    handler.timeSignature (tick, tempoTrackId, header->getTimeSignature());

                const auto micros = [] (const MeasureHeader& h) { return (juce::int64) (60.0 / std::max (1, h.getTempoValue()) * 1000000.0); };

                if (previousHeader == nullptr || micros (*header) != micros (*previousHeader))
                    handler.tempo (tick, tempoTrackId, tempoToMicroseconds (header->getTempoValue(), speedPercent));

                if ((flags & metronomeClicks) != 0 && metronomeChannelId >= 0)
                    emitMetronomeClicks (pass, *header, entry.tickShift);
            }

            measureStarted (*track, entry.headerIndex, previousIndex, entry.tickShift);

            // A track without a measure here plays it as an empty one.
            if (auto* measure = pass.measures[(size_t) position])
                emitMeasure (pass, measure, position, entry.tickShift);

            previousHeader = header;
            previousIndex = entry.headerIndex;
        }

        firstTrackDone = true;
        trackFinished (*track);
    }

    void MidiSequenceParser::emitTrackSetup (TrackPass& pass)
    {
        auto& track = pass.track;
        auto& handler = pass.handler;
        const auto tick = (juce::int64) tickOffset + quarterTicks;

        handler.trackName (pass.id, track.getName());
        handler.controller (tick, pass.id, 7, clamp7 (volumeDbToLevel (track.getVolumeDb())));
        handler.controller (tick, pass.id, 10, clamp7 (track.getMidiBalance()));
        handler.controller (tick, pass.id, 93, clamp7 (track.getChorus()));
        handler.controller (tick, pass.id, 91, clamp7 (track.getReverbSend()));
        handler.controller (tick, pass.id, 95, clamp7 (track.getPhaser()));
        handler.controller (tick, pass.id, 92, clamp7 (track.getTremolo()));
        handler.controller (tick, pass.id, 11, 127);
        handler.controller (tick, pass.id, 0, clamp7 (track.getBank()));
        handler.programChange (tick, pass.id, clamp7 (track.getProgram()));
    }

    void MidiSequenceParser::emitMetronomeClicks (TrackPass& pass, const MeasureHeader& header, juce::int64 shift)
    {
        const auto beat = header.getTimeSignature().getDenominator().getTicks();
        auto t = header.getStart() + shift;

        for (int j = 1; j <= std::max (1, header.getNumerator()); ++j)
        {
            const int key = j == 1 ? 1 : 2;
            pass.handler.noteOn (t + tickOffset, metronomeChannelId, key, 95, -1, false);

            if (beat > 0)
                pass.handler.noteOff (t + beat + tickOffset, metronomeChannelId, key, 95, -1, false);

            t += beat;
        }
    }

    void MidiSequenceParser::emitMeasure (TrackPass& pass, Measure* measure, int position, juce::int64 shift)
    {
        auto& offsets = pass.offsets;
        offsets.assign ((size_t) std::max (0, pass.track.getNumStrings()), 0);
        const auto tempo = measure->getHeader() != nullptr ? measure->getHeader()->getTempoValue() : 120;
        const auto& beats = measure->getBeats();

        const auto first = (size_t) pass.beatsOf (position);

        // What the notes of every beat here look up: the measure's swing, and how far back a
        // look-back on a string reaches.
        const auto* header = measure->getHeader().get();
        pass.measure = measure;
        pass.measurePosition = position;
        pass.straight = header == nullptr || (header->getTripletFeel() != MeasureHeader::tripletFeelEighth
                                              && header->getTripletFeel() != MeasureHeader::tripletFeelSixteenth);
        pass.measureFirst = (int) first;
        pass.lookBackLowest = pass.firstBeat[(size_t) pass.reachBack[(size_t) position]];

        for (int i = 0; i < (int) beats.size(); ++i)
        {
            auto& beat = *beats[(size_t) i];
            const auto& indexed = pass.beats[first + (size_t) i];
            const auto ticks = indexed.ticks;
            const bool stroked = indexed.stroke != 0;

            // A beat without a stroke after one without leaves the offsets at zero.
            if (stroked || (i > 0 && pass.beats[first + (size_t) i - 1].stroke != 0))
                strumOffsets (pass, beat, i > 0 ? beats[(size_t) i - 1].get() : nullptr, offsets);

            // Without a stroke the offsets are all zero.
            if (indexed.plain && ! stroked && pass.straight && beat.getMeasure() == measure)
                emitPlainBeat (pass, beat, ticks, tempo, position, i, shift);
            else
                emitBeatNotes (pass, beat, ticks, tempo, position, i, shift, offsets);
        }
    }

    inline void MidiSequenceParser::emitPlainBeat (TrackPass& pass, Beat& beat, juce::int64 ticks, int tempo, int position,
                                                   int beatIndex, juce::int64 shift)
    {
        // What emitBeatNotes does for notes that play as written, on strings with their own bit,
        // in a straight measure and without a strum: only the look-ahead to the note that ends
        // each one and the look-back to a hammer-on remain.
        auto& voice = *beat.getVoice();
        const auto t = beat.getStart() + shift + tickOffset;
        const auto base = pass.track.getOffset() + transpose;
        const auto next = (size_t) (pass.measureFirst + beatIndex + 1);
        const auto velocity = voice.getVelocity();

        for (auto& notePtr : voice.getNotes())
        {
            auto& note = *notePtr;
            const auto stringNumber = note.getString();
            const auto bit = (juce::uint64) 1 << stringNumber;

            // The note keeps its length when the first later beat with its string stops it.
            const auto i = pass.nextStop (next, bit);
            auto d = ticks;

            if (i < pass.beats.size())
            {
                const auto& e = pass.beats[i];

                if (! (e.noNotes || ((e.strings & bit) != 0 && e.exact && e.beat != &beat && (e.untied & bit) != 0)))
                    d = soundingLength (pass, note, beat, ticks, tempo, position, beatIndex, shift, ticks);
            }

            auto v = velocity;

            if (! pass.percussion && pass.hammeredBefore (pass.lookBackLowest, pass.measureFirst + beatIndex - 1, bit))
                v -= 24;

            const auto key = clamp7 (std::min (pass.openPitches[(size_t) stringNumber] + base + note.getFret(), 127));
            const auto vel = clamp7 (juce::jlimit (15, 127, v));
            pass.handler.noteOn (t, pass.id, key, vel, stringNumber, false);

            if (d > 0)
                pass.handler.noteOff (t + d, pass.id, key, vel, stringNumber, false);
        }
    }

    void MidiSequenceParser::strumOffsets (TrackPass&, const Beat& beat, const Beat* previous, std::vector<int>& offsets) const
    {
        const auto& stroke = beat.getStroke();
        const auto direction = stroke.getDirection();

        if (direction == 0)
        {
            if (previous == nullptr || previous->getStroke().getDirection() != 0)
                std::fill (offsets.begin(), offsets.end(), 0);

            return;
        }

        std::vector<int> strings;

        if (auto* voice = beat.getVoice())
            for (auto& n : voice->getNotes())
                if (n != nullptr && ! n->isTied())
                    strings.push_back (n->getString());

        if (strings.empty())
            return;

        int step = 0;

        if (stroke.getValue() >= 1)
        {
            const auto len = beat.getVoice()->isEmpty() ? 0 : std::min<juce::int64> (beat.getDuration().getTicks(), 960);

            if (len >= 1)
                step = (int) std::round (4.0f / (float) stroke.getValue() * ((float) len * 0.125f));
        }

        std::sort (strings.begin(), strings.end());

        if (direction == -1)
            std::reverse (strings.begin(), strings.end());

        int sum = 0;

        for (auto s : strings)
        {
            if (juce::isPositiveAndBelow (s - 1, (int) offsets.size()))
                offsets[(size_t) s - 1] = sum;

            sum += step;
        }
    }

    std::pair<juce::int64, juce::int64> MidiSequenceParser::swingBeat (const Beat& beat, juce::int64 ticks) const
    {
        juce::int64 start = beat.getStart(), length = ticks;
        auto* measure = beat.getMeasure();
        auto* header = measure != nullptr ? measure->getHeader().get() : nullptr;

        if (header == nullptr)
            return { start, length };

        int value = 0;
        juce::int64 q = 0;

        if (header->getTripletFeel() == MeasureHeader::tripletFeelEighth && isPlainValue (beat, 8))
            value = 8, q = 960;
        else if (header->getTripletFeel() == MeasureHeader::tripletFeelSixteenth && isPlainValue (beat, 16))
            value = 16, q = 480;
        else
            return { start, length };

        const auto& beats = measure->getBeats();

        if (start % q == 0)
        {
            const Beat* next = nullptr;

            for (auto& b : beats)
                if (b->getStart() > start && isPlayableVoice (*b) && (next == nullptr || b->getStart() < next->getStart()))
                    next = b.get();

            if (next == nullptr || next->getStart() > start + length || isPlainValue (*next, value))
                length = 2 * q / 3;
        }
        else if (start % (q / 2) == 0)
        {
            const Beat* prev = nullptr;

            for (auto& b : beats)
                if (b->getStart() < start && isPlayableVoice (*b) && (prev == nullptr || b->getStart() > prev->getStart()))
                    prev = b.get();

            if (prev == nullptr || prev->getStart() < start - length || isPlainValue (*prev, value))
            {
                start += 2 * q / 3 - length;
                length = q / 3;
            }
        }

        return { start, length };
    }

    juce::int64 MidiSequenceParser::soundingLength (TrackPass& pass, const Note& note, const Beat& beat, juce::int64 ticks,
                                                    int tempo, int position, int beatIndex, juce::int64 shift,
                                                    juce::int64 length) const
    {
        const auto& effect = note.getEffect();
        bool letRing = effect.isLetRing();
        const auto stringNumber = note.getString();
        const auto bit = stringBit (stringNumber);
        const bool fast = bit != ~(juce::uint64) 0;

        const auto cut = [&effect, tempo] (juce::int64 held)
        {
            if (effect.isDeadNote())
                return std::min<juce::int64> (held, (juce::int64) tempo * 30 / 60);

            if (effect.isPalmMute())
                return std::min<juce::int64> (held, tempo);

            if (effect.isStaccato())
                return held * 50 / 100;

            return held;
        };

        // The usual case, a note that the next note on its string ends: straight to the first
        // beat after it that has its string, and the note keeps its length when that beat
        // stops it. Anything else takes the full scan below.
        if (fast && ! letRing && position == pass.measurePosition && beat.getMeasure() == pass.measure)
        {
            const auto i = pass.nextStop ((size_t) (pass.measureFirst + beatIndex + 1), bit);

            if (i >= pass.beats.size())
                return cut (length);

            const auto& e = pass.beats[i];

            if (e.noNotes || ((e.strings & bit) != 0 && e.exact && e.beat != &beat && (e.untied & bit) != 0))
                return cut (length);
        }

        auto end = beat.getStart() + shift + ticks;

        // Returns false when the scan stops.
        auto visit = [&] (const PlayedBeat& e)
        {
            if (! e.playable)
                return true;

            if (e.noNotes)
                return false;

            if ((e.strings & bit) != 0 && fast && e.exact && e.beat != &beat && (e.untied & bit) != 0)
                return false;

            if (auto* other = (e.strings & bit) != 0 ? noteOnString (*e.beat, stringNumber) : nullptr)
            {
                if (other == &note)
                    return true;

                if (! other->isTied())
                    return false;

                const auto newEnd = e.shift + e.beat->getStart() + e.ticks;
                length += newEnd - end;
                end = newEnd;
                letRing = other->getEffect().isLetRing();
                return true;
            }

            if (letRing)
                length += e.ticks;

            return true;
        };

        bool stopped = false;
        auto* measure = beat.getMeasure();
        auto* here = pass.measureAt (position);
        const auto first = position == pass.measurePosition ? pass.measureFirst : pass.beatsOf (position);
        const auto hereCount = here != nullptr ? (int) here->getBeats().size() : 0;
        auto next = first + hereCount;

        if (measure != nullptr && measure == here)
        {
            next = std::min (next, first + beatIndex + 1);
        }
        else if (measure != nullptr)
        {
            const auto& beats = measure->getBeats();

            for (int i = beatIndex + 1; i < (int) beats.size() && ! stopped; ++i)
                stopped = ! visit (PlayedBeat::of (*beats[(size_t) i], shift));
        }

        for (auto i = (size_t) next; ! stopped; ++i)
        {
            // Without let ring, only the beats that stop the scan or extend the note matter:
            // skip the others on their masks alone.
            if (! letRing)
                while (i < pass.stops.size() && (pass.stops[i] & bit) == 0)
                    ++i;

            while (i >= pass.beats.size())
                if (! pass.extend())
                    break;

            if (i >= pass.beats.size())
                break;

            stopped = ! visit (pass.beats[i]);
        }

        return cut (length);
    }

    bool MidiSequenceParser::followsHammerOnString (TrackPass& pass, const Note& note, int position, int beatIndex) const
    {
        const auto stringNumber = note.getString();
        const auto bit = stringBit (stringNumber);

        // Within the measure being played out, the look-back reaches what emitMeasure found.
        if (bit != ~(juce::uint64) 0 && position == pass.measurePosition
             && juce::isPositiveAndBelow (beatIndex, (int) pass.measure->getBeats().size()))
            return pass.hammeredBefore (pass.lookBackLowest, pass.measureFirst + beatIndex - 1, bit);

        const auto here = pass.beatsOf (position);
        const auto lowest = pass.firstBeat[(size_t) pass.reachBack[(size_t) position]];
        auto* measure = pass.measureAt (position);
        const auto from = here + std::min (beatIndex, measure != nullptr ? (int) measure->getBeats().size() : 0) - 1;

        if (bit != ~(juce::uint64) 0)
            return pass.hammeredBefore (lowest, from, bit);

        for (int i = from; i >= lowest; --i)
        {
            const auto& e = pass.beats[(size_t) i];

            if ((e.strings & bit) == 0)
                continue;

            if (auto* voice = e.beat->getVoice())
                for (auto& n : voice->getNotes())
                    if (n != nullptr && n->getString() == stringNumber)
                        return n->getEffect().isHammer();
        }

        return false;
    }

    MidiSequenceParser::FoundNote
    MidiSequenceParser::findLaterNoteOnString (TrackPass& pass, const Note& note, int position, int beatIndex) const
    {
        int firstBeat = beatIndex + 1;

        for (int p = position; p < (int) pass.played.size(); ++p)
        {
            auto* m = pass.measureAt (p);

            if (m == nullptr)
                continue;

            const auto& beats = m->getBeats();

            for (int i = p == position ? firstBeat : 0; i < (int) beats.size(); ++i)
            {
                if (! isPlayableVoice (*beats[(size_t) i]))
                    continue;

                for (auto& n : beats[(size_t) i]->getVoice()->getNotes())
                    if (n != nullptr && n->getString() == note.getString())
                        return { pass.played[(size_t) p].get(), n.get() };

                return {};
            }
        }

        return {};
    }

    //==============================================================================
    void MidiSequenceParser::emitBeatNotes (TrackPass& pass, Beat& beat, juce::int64 ticks, int tempo, int position, int beatIndex,
                                            juce::int64 shift, const std::vector<int>& offsets)
    {
        auto* voice = beat.getVoice();

        if (voice == nullptr || voice->isEmpty())
            return;

        const auto [start, length] = pass.straight && beat.getMeasure() == pass.measure ? std::pair { beat.getStart(), ticks }
                                                                                       : swingBeat (beat, ticks);
        auto& track = pass.track;
        auto& handler = pass.handler;
        const auto offset = (juce::int64) tickOffset;

        for (auto& notePtr : voice->getNotes())
        {
            if (notePtr == nullptr || notePtr->isTied())
                continue;

            auto& note = *notePtr;
            const auto& effect = note.getEffect();
            const auto stringNumber = note.getString();
            const auto open = pass.pitchOfString (stringNumber);
            const int strum = juce::isPositiveAndBelow (stringNumber - 1, (int) offsets.size()) ? offsets[(size_t) stringNumber - 1] : 0;

            int key = open + track.getOffset() + note.getFret() + transpose;
            auto t = start + strum + shift;
            auto d = soundingLength (pass, note, beat, ticks, tempo, position, beatIndex, shift, length);

            if (d > strum)
                d -= strum;

            int velocity = voice->getVelocity();

            if (! pass.percussion)
                if (followsHammerOnString (pass, note, position, beatIndex))
                    velocity -= 24;

            if (effect.isGhostNote())
                velocity -= 24;
            else if (effect.isAccentuatedNote())
                velocity += 16;
            else if (effect.isHeavyAccentuatedNote())
                velocity += 32;

            velocity = juce::jlimit (15, 127, velocity);

            bool second = false;
            const auto id = pass.id;

            if (effect.isFadeIn())
            {
                const auto level = volumeDbToLevel (track.getVolumeDb());
                const auto step = d / 96;

                if (d > 0)
                {
                    auto u = t;

                    for (int i = 31; i < 127 && u < t + d; ++i)
                    {
                        handler.controller (u + offset, id, 11, i);
                        u += step;

                        if (step <= 0)
                            break;
                    }
                }

                handler.controller (t + d + offset, id, 11, level);
            }

            if (effect.isFadeOut())
            {
                const auto level = volumeDbToLevel (track.getVolumeDb());

                if (d > 0 && level > 0)
                {
                    const auto step = d / level;
                    auto u = t;

                    for (int n = level; n > 0 && u < t + d; --n)
                    {
                        handler.controller (u + offset, id, 11, std::min (n, 127));
                        u += step;

                        if (step <= 0)
                            break;
                    }
                }

                handler.controller (t + d + offset, id, 11, level);
            }

            if (auto& grace = effect.getGrace(); grace != nullptr && ! pass.percussion)
            {
                second = true;
                const auto gkey = open + grace->getFret() + track.getOffset();
                const auto g = grace->getDurationTicks();
                const auto graceLength = grace->isDead() ? std::min<juce::int64> (g, (juce::int64) tempo * 30 / 60) : g;

                if (grace->isOnBeat() || t - g < 960)
                {
                    t += g;
                    d -= g;
                }

                emitNote (pass, gkey, t - g, graceLength, grace->getDynamic(), stringNumber, true);
            }

            auto& trill = effect.getTrill();
            auto& tremoloPicking = effect.getTremoloPicking();

            auto repeatLoop = [&] (juce::int64 stepTicks, int otherKey, bool alternate)
            {
                auto step = stepTicks;
                auto u = t;
                bool first = true;

                if (step <= 0)
                    return;

                while (u + 10 < t + d)
                {
                    if (u + step >= t + d)
                        step = t + d - u - 1;

                    emitNote (pass, first || ! alternate ? key : otherKey, u, step, velocity, stringNumber, second);
                    first = ! first;
                    u += step;

                    if (step <= 0)
                        break;
                }
            };

            if (trill != nullptr && ! pass.percussion)
            {
                repeatLoop (trill->getDuration().getTicks(), open + trill->getFret() + track.getOffset(), true);
                continue;
            }

            if (tremoloPicking != nullptr)
            {
                repeatLoop (tremoloPicking->getDuration().getTicks(), key, false);
                continue;
            }

            if (! pass.percussion)
            {
                if (effect.getBend() != nullptr && effect.getBend()->getNumPoints() > 0)
                {
                    emitBendCurve (pass, t, d, *effect.getBend(), stringNumber);
                    second = true;
                }
                else if (effect.getTremoloBar() != nullptr)
                {
                    emitBendCurve (pass, t, d, *effect.getTremoloBar(), stringNumber);
                    second = true;
                }
                else if (effect.isSlide())
                {
                    second = true;
                    const auto from = beat.getStart() + shift;

                    if (auto next = findLaterNoteOnString (pass, note, position, beatIndex); next.note != nullptr)
                    {
                        const auto* nextBeat = next.note->getVoice() != nullptr ? next.note->getVoice()->getBeat() : nullptr;
                        const auto to = (nextBeat != nullptr ? nextBeat->getStart() : from) + next.measure->tickShift;
                        emitSlideGlide (pass, from, note.getFret(), to, next.note->getFret(), stringNumber);
                        handler.pitchBend (to + offset, id, 64, stringNumber, true);
                    }
                    else
                    {
                        const auto to = from + beat.getDuration().getTicks();
                        emitSlideGlide (pass, from, note.getFret(), to, 24, stringNumber);
                        handler.pitchBend (to + offset, id, 64, stringNumber, true);
                    }
                }
                else if (effect.isVibrato())
                {
                    second = true;
                    emitVibratoWobble (pass, t, d, stringNumber);
                }

                if (auto& harmonic = effect.getHarmonic())
                {
                    if (harmonic->getType() == EffectHarmonic::natural)
                    {
                        for (auto& row : harmonicTable)
                        {
                            if (row[0] % 12 == note.getFret() % 12)
                            {
                                key = key + row[1] - note.getFret();
                                break;
                            }
                        }
                    }
                    else
                    {
                        if (harmonic->getType() == EffectHarmonic::semi)
                            emitNote (pass, std::min (key, 127), t, d, std::max (velocity - 48, 15), stringNumber, second);

                        if (juce::isPositiveAndBelow (harmonic->getData(), 6))
                            key += harmonicTable[harmonic->getData()][1];
                    }

                    if (key > 12)
                        emitNote (pass, key - 12, t, d, std::max (velocity - 64, 15), stringNumber, second);
                }
            }

            emitNote (pass, std::min (key, 127), t, d, velocity, stringNumber, second);
        }
    }

    void MidiSequenceParser::emitNote (TrackPass& pass, int key, juce::int64 tick, juce::int64 length, int velocity,
                                       int string, bool second)
    {
        key = clamp7 (key);
        velocity = clamp7 (velocity);
        pass.handler.noteOn (tick + tickOffset, pass.id, key, velocity, string, second);

        if (length > 0)
            pass.handler.noteOff (tick + tickOffset + length, pass.id, key, velocity, string, second);
    }

    void MidiSequenceParser::emitBendCurve (TrackPass& pass, juce::int64 a, juce::int64 b, const EffectPointsBase& curve, int string)
    {
        const auto& points = curve.getPoints();
        const auto offset = (juce::int64) tickOffset;

        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto h = a + b * points[i].position / 12;
            int v = clamp7 (64 - (int) (points[i].value * -2.75));
            pass.handler.pitchBend (h + offset, pass.id, v, string, true);

            if (i + 1 < points.size())
            {
                const int w = 64 - (int) (points[i + 1].value * -2.75);

                if (w != v)
                {
                    const auto nextTick = a + b * points[i + 1].position / 12;
                    const auto step = (nextTick - h) / std::abs (w - v);
                    auto tick = h;

                    while (v != w)
                    {
                        v += w > v ? 1 : -1;
                        tick += step;
                        pass.handler.pitchBend (tick + offset, pass.id, clamp7 (v), string, true);

                        if (v < 0 || v > 127)
                            break;
                    }
                }
            }
        }

        pass.handler.pitchBend (a + b + offset, pass.id, 64, string, true);
    }

    void MidiSequenceParser::emitSlideGlide (TrackPass& pass, juce::int64 from, int f1, juce::int64 to, int f2, int string)
    {
        const auto dist = to - from;
        const auto n = dist / 120;

        if (n < 1)
            return;

        const auto step = dist / n;

        for (juce::int64 i = 1; i <= n; ++i)
        {
            const auto v = 64 - (int) ((float) (i * step) * (float) (f2 - f1) / (float) dist * -5.5f);
            pass.handler.pitchBend (from + i * step + tickOffset, pass.id, clamp7 (v), string, true);
        }
    }

    void MidiSequenceParser::emitVibratoWobble (TrackPass& pass, juce::int64 t, juce::int64 d, int string)
    {
        const auto end = t + d;
        auto u = t;

        while (u < end)
        {
            u = std::min (u + 160, end);
            pass.handler.pitchBend (u + tickOffset, pass.id, 64, string, true);
            u = std::min (u + 160, end);
            pass.handler.pitchBend (u + tickOffset, pass.id, 65, string, true);
        }

        pass.handler.pitchBend (u + tickOffset, pass.id, 64, string, true);
    }
}
