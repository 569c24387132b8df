#include "playback/midi/MidiSequenceParser.h"
#include "playback/midi/MidiTestSong.h"
#include "score/doc/MidiExportFixture.h"
#include "score/doc/MidiFileParser.h"
#include "score/doc/MidiOutputStream.h"
#include "score/layout/SongManager.h"

#include <gtest/gtest.h>

#include <functional>

// The event streams, file bytes and imported songs of a set of songs, each reduced to a 64-bit
// fingerprint that was taken once from a known good build. Work on the parser, the writer or the
// reader that is meant to change nothing (speed work, refactoring) must leave every one of them
// as it is; a change that is meant to change the output records the new values here.

using namespace pvl;
using namespace pvl::test;

namespace
{
    struct Fingerprint
    {
        juce::uint64 value = 14695981039346656037ull;
        size_t count = 0;

        void add (juce::int64 v)
        {
            for (int i = 0; i < 8; ++i)
            {
                value ^= (juce::uint64) ((v >> (8 * i)) & 0xff);
                value *= 1099511628211ull;
            }
        }

        void add (const juce::String& s)
        {
            add ((juce::int64) s.hashCode64());
        }

        void add (const juce::MemoryBlock& bytes)
        {
            for (size_t i = 0; i < bytes.getSize(); ++i)
            {
                value ^= (juce::uint64) (juce::uint8) bytes[i];
                value *= 1099511628211ull;
            }

            count = bytes.getSize();
        }
    };

    /** Every call with all its arguments, in order. */
    struct FingerprintHandler : MidiSequenceHandler
    {
        void event (int kind, juce::int64 t, int id, int a, int b, int s, bool sc)
        {
            for (auto v : { (juce::int64) kind, t, (juce::int64) id, (juce::int64) a, (juce::int64) b, (juce::int64) s, (juce::int64) sc })
                print.add (v);

            ++print.count;
        }

        void noteOn (juce::int64 t, int id, int k, int v, int s, bool sc) override   { event (0, t, id, k, v, s, sc); }
        void noteOff (juce::int64 t, int id, int k, int v, int s, bool sc) override  { event (1, t, id, k, v, s, sc); }
        void pitchBend (juce::int64 t, int id, int v, int s, bool sc) override       { event (2, t, id, v, 0, s, sc); }
        void controller (juce::int64 t, int id, int c, int v) override               { event (3, t, id, c, v, -1, false); }
        void programChange (juce::int64 t, int id, int p) override                   { event (4, t, id, p, 0, -1, false); }
        void tempo (juce::int64 t, int id, int us) override                          { event (5, t, id, us, 0, -1, false); }
        void timeSignature (juce::int64 t, int id, const TimeSignature& s) override
        {
            event (6, t, id, s.getNumerator(), s.getDenominator().getValue(), -1, false);
        }
        void trackName (int id, const juce::String& n) override                      { event (7, 0, id, 0, 0, -1, false); print.add (n); }
        void finish() override                                                       { event (8, 0, 0, 0, 0, 0, false); }

        Fingerprint print;
    };

    /** A small fixed generator: the same songs on every platform and library. */
    struct Lcg
    {
        juce::uint64 state;
        int next (int bound)
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return (int) ((state >> 33) % (juce::uint64) bound);
        }
        bool chance (int percent) { return next (100) < percent; }
    };

    /** The benchmark's song: 8 tracks of plain eighths. */
    void buildPlainSong (MidiTestSong& s, int bars)
    {
        for (int t = 0; t < 8; ++t)
        {
            auto& track = s.addTrack ("Track " + juce::String (t));

            for (int bar = 0; bar < bars; ++bar)
                for (int b = 0; b < 8; ++b)
                    s.addNote (s.addBeat (track, bar, b * 480, Duration (8)), 1 + (b % 6), (bar + b) % 12);
        }
    }

    /** A song full of what the parser plays out: repeats and endings, meter, tempo and swing
        changes, strums, chords with two notes on a string, strings beyond the tuning, rests and
        empty voices, ties across bars, and every note effect. */
    void buildEffectSong (MidiTestSong& s, juce::uint64 seed)
    {
        Lcg rng { seed };
        const int bars = 16;

        for (int bar = 0; bar < bars; ++bar)
        {
            const int numerator = rng.chance (25) ? 3 : 4;
            auto& h = s.addHeader (numerator, 4, 60 + rng.next (120));

            if (rng.chance (15))
                h.setTripletFeel (rng.chance (50) ? MeasureHeader::tripletFeelEighth : MeasureHeader::tripletFeelSixteenth);
        }

        s.song->getMeasureHeader (2)->setOpenRepeat (true);
        s.song->getMeasureHeader (4)->setCloseRepeat (2);
        s.song->getMeasureHeader (4)->setAlternateEndings (1);
        s.song->getMeasureHeader (5)->setAlternateEndings (2);
        s.song->getMeasureHeader (9)->setOpenRepeat (true);
        s.song->getMeasureHeader (11)->setCloseRepeat (1);

        auto& guitar = s.addTrack ("Guitar");
        auto& bass = s.addTrack ("Bass", { 43, 38, 33, 28 }, 0, 34);
        auto& drums = s.addTrack ("Drums", { 0, 0, 0, 0, 0, 0 }, 128, 0);
        bass.setOffset (-12);

        const auto addEffects = [&] (Note& note)
        {
            auto& e = note.getEffect();

            switch (rng.next (24))
            {
                case 0: { auto b = s.factory.createEffectBend(); b->setPoint (0, 0); b->setPoint (6, 4 + rng.next (5)); b->setPoint (12, rng.next (3)); e.setBend (b); break; }
                case 1: { auto b = s.factory.createEffectTremoloBar(); b->setPoint (0, 0); b->setPoint (6, -4 - rng.next (8)); b->setPoint (12, 0); e.setTremoloBar (b); break; }
                case 2: e.setSlide (true); break;
                case 3: e.setVibrato (true); break;
                case 4: e.setHammer (true); break;
                case 5: e.setHammer (true); break;
                case 6: e.setLetRing (true); break;
                case 7: e.setLetRing (true); break;
                case 8: e.setDeadNote (true); break;
                case 9: e.setPalmMute (true); break;
                case 10: e.setStaccato (true); break;
                case 11: e.setGhostNote (true); break;
                case 12: e.setAccentuatedNote (true); break;
                case 13: e.setHeavyAccentuatedNote (true); break;
                case 14: e.setFadeIn (true); break;
                case 15: e.setFadeOut (true); break;
                case 16: { auto g = s.factory.createEffectGrace(); g->setFret (rng.next (12)); g->setDuration (1 + rng.next (3)); g->setDynamic (60 + rng.next (60)); g->setOnBeat (rng.chance (30)); g->setDead (rng.chance (20)); e.setGrace (g); break; }
                case 17: { auto t = s.factory.createEffectTrill(); t->setFret (note.getFret() + 2); t->getDuration().setValue (rng.chance (50) ? 16 : 32); e.setTrill (t); break; }
                case 18: { auto t = s.factory.createEffectTremoloPicking(); t->getDuration().setValue (rng.chance (50) ? 16 : 32); e.setTremoloPicking (t); break; }
                case 19: { auto h = s.factory.createEffectHarmonic(); h->setType (EffectHarmonic::natural); note.setFret (rng.chance (50) ? 12 : 7); e.setHarmonic (h); break; }
                case 20: { auto h = s.factory.createEffectHarmonic(); h->setType (rng.chance (50) ? EffectHarmonic::semi : EffectHarmonic::artificial); h->setData (rng.next (7)); e.setHarmonic (h); break; }
                default: break;
            }
        };

        for (auto* track : { &guitar, &bass, &drums })
        {
            const int strings = track->getNumStrings();

            for (int bar = 0; bar < bars; ++bar)
            {
                const auto length = s.song->getMeasureHeader (bar)->getLength();
                juce::int64 at = 0;

                while (at < length)
                {
                    static const int values[] = { 4, 8, 8, 16, 2 };
                    Duration d (values[rng.next (5)], rng.chance (10));

                    if (rng.chance (8))
                        d.setDivisionType (DivisionType (3, 2));

                    if (at + d.getTicks() > length)
                        d = Duration (16);

                    auto& beat = s.addBeat (*track, bar, at, d, 40 + rng.next (80));
                    at += std::max<juce::int64> (d.getTicks(), 60);

                    if (rng.chance (8))
                    {
                        beat.getVoice()->setEmpty (true);
                        continue;
                    }

                    if (rng.chance (8))
                        continue;   // a rest

                    if (rng.chance (12))
                    {
                        beat.getStroke().setDirection (rng.chance (50) ? 1 : -1);
                        beat.getStroke().setValue (rng.chance (50) ? 16 : 32);
                    }

                    const int notes = 1 + rng.next (rng.chance (20) ? 4 : 2);

                    for (int n = 0; n < notes; ++n)
                    {
                        const int string = rng.chance (3) ? 40 + rng.next (40) : 1 + rng.next (strings);
                        auto& note = s.addNote (beat, string, rng.next (15));

                        if (rng.chance (15))
                            note.setTied (true);
                        else if (track != &drums || rng.chance (30))
                            addEffects (note);
                    }
                }
            }
        }

        guitar.removeMeasure (13);
        s.song->rebuildPlaybackMap();
    }

    struct ParseRun
    {
        int flags = 0;
        int speed = 100, transpose = 0, loopFirst = 0, loopLast = 0, metronome = 0;
        int onlyTrack = -1;
    };

    Fingerprint parseFingerprint (const std::shared_ptr<Song>& song, const ParseRun& run)
    {
        std::shared_ptr<ScoreTrack> only;

        if (run.onlyTrack >= 0)
            only = std::dynamic_pointer_cast<ScoreTrack> (song->getScoreTracks()[(size_t) run.onlyTrack]);

        FingerprintHandler handler;
        MidiSequenceParser parser (song, {}, run.flags, only);
        parser.setSpeedPercent (run.speed);
        parser.setTranspose (run.transpose);
        parser.setLoopRange (run.loopFirst, run.loopLast);
        parser.setMetronomeChannelId (run.metronome);
        parser.parse (handler);
        return handler.print;
    }

    juce::MemoryBlock exportBytes (const std::shared_ptr<Song>& song)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (MidiOutputStream::writeSong (song, out));
        return out.getMemoryBlock();
    }

    /** The imported song's tracks, headers, beats and notes, and what the parser plays of it. */
    Fingerprint importFingerprint (const juce::MemoryBlock& bytes)
    {
        juce::MemoryInputStream in (bytes, false);
        juce::MidiFile file;
        EXPECT_TRUE (file.readFrom (in));
        MidiFileParser reader (std::make_shared<SongManager> (std::make_shared<SongFactory>()));
        auto song = reader.parse (file);
        Fingerprint print;

        if (song == nullptr)
            return print;

        for (auto& h : song->getMeasureHeaders())
            for (auto v : { h->getStart(), (juce::int64) h->getNumerator(), (juce::int64) h->getDenominatorValue(), (juce::int64) h->getTempoValue() })
                print.add (v);

        for (auto& t : song->getScoreTracks())
        {
            auto* track = dynamic_cast<ScoreTrack*> (t.get());

            if (track == nullptr)
                continue;

            print.add (track->getName());
            print.add (track->getBank());
            print.add (track->getProgram());

            for (auto& s : track->getStrings())
                print.add (s->getTuning());

            for (auto& m : track->getMeasures())
                for (auto& b : m->getBeats())
                {
                    print.add (b->getStart());
                    print.add (b->getDuration().getTicks());
                    print.add (b->getVoice()->isEmpty());
                    print.add (b->getVoice()->getVelocity());

                    for (auto& n : b->getVoice()->getNotes())
                        for (auto v : { n->getString(), n->getFret(), (int) n->isTied() })
                            print.add (v);

                    ++print.count;
                }
        }

        print.add ((juce::int64) parseFingerprint (song, { MidiSequenceParser::trackSetup }).value);
        return print;
    }

    juce::String hex (juce::uint64 v)   { return "0x" + juce::String::toHexString ((juce::int64) v) + "ull"; }
}

TEST (MidiStreamFingerprint, ParserWriterAndReaderGiveTheRecordedOutput)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<MidiTestSong>()> make;
        std::vector<ParseRun> runs;
        std::vector<juce::uint64> parsed;   // one per run
        juce::uint64 exported, imported;
    };

    constexpr int all = MidiSequenceParser::pitchBendRangeSetup | MidiSequenceParser::trackSetup
                        | MidiSequenceParser::metronomeClicks | MidiSequenceParser::startAtZero;

    const Case cases[] =
    {
        { "plain eighths, 300 bars, 8 tracks",
          [] { auto s = std::make_unique<MidiTestSong> (300); buildPlainSong (*s, 300); return s; },
          { {}, { all } },
          { 0x4e68b62f5f26fbc6ull, 0xddef74b8068c1b07ull }, 0x1ccb4799676c8e37ull, 0x502b5bd8cd875b30ull },
        { "export fixture", [] { return std::unique_ptr<MidiTestSong> (std::make_unique<ExportFixture>()); },
          { {}, { all, 50, 3 }, { MidiSequenceParser::trackSetup, 100, 0, 2, 3, 5 }, { 0, 100, 0, 0, 0, 0, 1 } },
          { 0xb225b4dd07fedf3ull, 0x8934299c8dde0cbfull, 0xa2f0284658abf465ull, 0x3a4c8431a1da5bc9ull }, 0xa79aa9087bc274f5ull, 0x7a3094e719dad1dbull },
    };

    for (auto& c : cases)
    {
        auto s = c.make();

        for (size_t r = 0; r < c.runs.size(); ++r)
            EXPECT_EQ (hex (parseFingerprint (s->song, c.runs[r]).value), hex (c.parsed[r])) << c.name << " run " << r;

        const auto bytes = exportBytes (s->song);
        Fingerprint file;
        file.add (bytes);
        EXPECT_EQ (hex (file.value), hex (c.exported)) << c.name;
        EXPECT_EQ (hex (importFingerprint (bytes).value), hex (c.imported)) << c.name;
    }
}

TEST (MidiStreamFingerprint, EffectRichSongsGiveTheRecordedOutput)
{
    struct Case { juce::uint64 seed; std::vector<juce::uint64> parsed; juce::uint64 exported, imported; };

    constexpr int all = MidiSequenceParser::pitchBendRangeSetup | MidiSequenceParser::trackSetup
                        | MidiSequenceParser::metronomeClicks | MidiSequenceParser::startAtZero;
    const std::vector<ParseRun> runs { {}, { all, 80, -2, 0, 0, 9 }, { 0, 100, 0, 4, 11 }, { 0, 100, 0, 0, 0, 0, 0 } };

    const Case cases[] =
    {
        { 1, { 0xcf06b45e83ba5479ull, 0xb5a63d73c1f5dc09ull, 0xa58b9b43dd7777d0ull, 0x1b69dad4b334cea9ull }, 0xea29696f59e4a74eull, 0xec0135abd6f343aull },
        { 2, { 0x29477d319a6ceb64ull, 0x36248df27c8c2e80ull, 0xdbade9b5c0c3830dull, 0x6455f693e29bc4e5ull }, 0x22e55ed460f9424dull, 0x8708624818d9bd61ull },
        { 3, { 0x41f452540a37846full, 0xc62a08d3f986226cull, 0x1c36be76acdced44ull, 0x7e7f4c0817fd0151ull }, 0xdbd6aac149de0c41ull, 0xdde56cd5294c7816ull },
        { 4, { 0xbfb055f03c5c52dull, 0xff62ee3369ed8a05ull, 0x3f95e3f2c829eea5ull, 0x78eee082142cb154ull }, 0x92873752fe3b0856ull, 0x9cb62caed678ec30ull },
        { 5, { 0x91c4ba10fad59a58ull, 0xdd8e0d9d6f1e586eull, 0x4bbe7952361da987ull, 0x2dbf975351fac942ull }, 0x88bdf532499efe41ull, 0x1bcc6ebec068a6d3ull },
        { 6, { 0xc90af22c82ccb1a5ull, 0x43ba8abe1db1ecd9ull, 0xa3966b9506cb43a1ull, 0xb0dc45038ac73dc2ull }, 0x96775e1793a880adull, 0x3a80524d7edff764ull },
    };

    for (auto& c : cases)
    {
        MidiTestSong s (0);
        buildEffectSong (s, c.seed);

        for (size_t r = 0; r < runs.size(); ++r)
            EXPECT_EQ (hex (parseFingerprint (s.song, runs[r]).value), hex (c.parsed[r])) << "seed " << c.seed << " run " << r;

        const auto bytes = exportBytes (s.song);
        Fingerprint file;
        file.add (bytes);
        EXPECT_EQ (hex (file.value), hex (c.exported)) << "seed " << c.seed;
        EXPECT_EQ (hex (importFingerprint (bytes).value), hex (c.imported)) << "seed " << c.seed;
    }
}
