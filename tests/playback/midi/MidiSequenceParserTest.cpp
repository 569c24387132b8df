#include "playback/midi/MidiSequenceParser.h"
#include "playback/midi/MidiTestSong.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pvl;
using namespace pvl::test;

namespace
{
    using Notes = std::vector<RecordingHandler::PlayedNote>;

    RecordingHandler run (MidiTestSong& s, int flags = 0, std::shared_ptr<ScoreTrack> only = {})
    {
        RecordingHandler handler;
        MidiSequenceParser parser (s.song, {}, flags, std::move (only));
        parser.parse (handler);
        return handler;
    }

    juce::String describe (const Notes& notes)
    {
        juce::String text;

        for (auto& n : notes)
            text << "(" << n.tick << " k" << n.key << " v" << n.velocity << " l" << n.length << ") ";

        return text;
    }

    struct NoteCase
    {
        const char* name;
        std::function<void (MidiTestSong&, ScoreTrack&)> build;
        Notes expected;     // tick, key, velocity, length (second channel not compared)
    };

    constexpr juce::int64 bar1 = 960, bar2 = 960 + 3840;
}

TEST (MidiSequenceParser, PlaysNotesAsWorkedExamples)
{
    const NoteCase cases[] =
    {
        { "plain quarter on open E", [] (MidiTestSong& s, ScoreTrack& t) { s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0); },
          { { bar1, 64, 79, 960, false } } },

        { "tied note sounds to the end of the last tied beat", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 2, 3);
              s.addNote (s.addBeat (t, 0, 960, Duration (4)), 2, 3).setTied (true);
              s.addNote (s.addBeat (t, 0, 1920, Duration (8)), 2, 3).setTied (true);
          },
          { { bar1, 62, 79, 960 + 960 + 480, false } } },

        { "tie across the bar line", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.addNote (s.addBeat (t, 0, 2880, Duration (4)), 1, 0);
              s.addNote (s.addBeat (t, 1, 0, Duration (2)), 1, 0).setTied (true);
          },
          { { bar1 + 2880, 64, 79, 960 + 1920, false } } },

        { "let ring over two beats, stopped by its own string", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0).getEffect().setLetRing (true);
              s.addNote (s.addBeat (t, 0, 960, Duration (4)), 2, 0);
              s.addNote (s.addBeat (t, 0, 1920, Duration (8)), 3, 0);
              s.addNote (s.addBeat (t, 0, 2400, Duration (8)), 1, 1);
          },
          { { bar1, 64, 79, 960 + 960 + 480, false }, { bar1 + 960, 59, 79, 960, false },
            { bar1 + 1920, 55, 79, 480, false }, { bar1 + 2400, 65, 79, 480, false } } },

        { "palm mute at 120 bpm lasts 120 ticks", [] (MidiTestSong& s, ScoreTrack& t)
          { s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0).getEffect().setPalmMute (true); },
          { { bar1, 64, 79, 120, false } } },

        { "dead note lasts 60 ticks", [] (MidiTestSong& s, ScoreTrack& t)
          { s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0).getEffect().setDeadNote (true); },
          { { bar1, 64, 79, 60, false } } },

        { "staccato halves", [] (MidiTestSong& s, ScoreTrack& t)
          { s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0).getEffect().setStaccato (true); },
          { { bar1, 64, 79, 480, false } } },

        { "upward strum over six strings, string 6 first, 30 ticks apart", [] (MidiTestSong& s, ScoreTrack& t)
          {
              auto& b = s.addBeat (t, 0, 0, Duration (4));
              b.getStroke().setDirection (-1);
              b.getStroke().setValue (16);

              for (int str = 1; str <= 6; ++str)
                  s.addNote (b, str, 0);
          },
          { { bar1 + 150, 64, 79, 810, false }, { bar1 + 120, 59, 79, 840, false }, { bar1 + 90, 55, 79, 870, false },
            { bar1 + 60, 50, 79, 900, false }, { bar1 + 30, 45, 79, 930, false }, { bar1, 40, 79, 960, false } } },

        { "downward strum, string 1 first", [] (MidiTestSong& s, ScoreTrack& t)
          {
              auto& b = s.addBeat (t, 0, 0, Duration (4));
              b.getStroke().setDirection (1);
              b.getStroke().setValue (16);
              s.addNote (b, 1, 0);
              s.addNote (b, 2, 0);
          },
          { { bar1, 64, 79, 960, false }, { bar1 + 30, 59, 79, 930, false } } },

        { "a beat after a strum plays its strings together again", [] (MidiTestSong& s, ScoreTrack& t)
          {
              auto& b = s.addBeat (t, 0, 0, Duration (4));
              b.getStroke().setDirection (1);
              b.getStroke().setValue (16);
              s.addNote (b, 1, 0);
              s.addNote (b, 2, 0);
              auto& next = s.addBeat (t, 0, 960, Duration (4));
              s.addNote (next, 1, 0);
              s.addNote (next, 2, 0);
          },
          { { bar1, 64, 79, 960, false }, { bar1 + 30, 59, 79, 930, false },
            { bar1 + 960, 64, 79, 960, false }, { bar1 + 960, 59, 79, 960, false } } },

        { "swing eighths", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.song->getMeasureHeader (0)->setTripletFeel (MeasureHeader::tripletFeelEighth);
              s.addNote (s.addBeat (t, 0, 0, Duration (8)), 1, 0);
              s.addNote (s.addBeat (t, 0, 480, Duration (8)), 1, 2);
          },
          { { 960, 64, 79, 640, false }, { 1600, 66, 79, 320, false } } },

        { "hammer before, then ghost: 79 - 24 - 24", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 5).getEffect().setHammer (true);
              s.addNote (s.addBeat (t, 0, 960, Duration (4)), 1, 7).getEffect().setGhostNote (true);
              s.addNote (s.addBeat (t, 0, 1920, Duration (4), 20), 1, 5).getEffect().setGhostNote (true);
          },
          { { bar1, 69, 79, 960, false }, { bar1 + 960, 71, 31, 960, false }, { bar1 + 1920, 69, 15, 960, false } } },

        { "accent and heavy accent", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0).getEffect().setAccentuatedNote (true);
              s.addNote (s.addBeat (t, 0, 960, Duration (4), 120), 1, 0).getEffect().setHeavyAccentuatedNote (true);
          },
          { { bar1, 64, 95, 960, false }, { bar1 + 960, 64, 127, 960, false } } },

        { "natural harmonic at 7 on open E sounds 83 over a quiet 71", [] (MidiTestSong& s, ScoreTrack& t)
          {
              auto h = s.factory.createEffectHarmonic();
              h->setType (EffectHarmonic::natural);
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 7).getEffect().setHarmonic (h);
          },
          { { bar1, 71, 15, 960, false }, { bar1, 83, 79, 960, false } } },

        { "trill alternates main and trill keys", [] (MidiTestSong& s, ScoreTrack& t)
          {
              auto trill = s.factory.createEffectTrill();
              trill->setFret (2);
              trill->getDuration().setValue (16);
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0).getEffect().setTrill (trill);
          },
          { { bar1, 64, 79, 240, false }, { bar1 + 240, 66, 79, 240, false }, { bar1 + 480, 64, 79, 240, false },
            { bar1 + 720, 66, 79, 239, false } } },

        { "grace note before the beat, on the second channel", [] (MidiTestSong& s, ScoreTrack& t)
          {
              auto g = s.factory.createEffectGrace();
              g->setFret (3);
              g->setDuration (2);
              g->setDynamic (95);
              s.addNote (s.addBeat (t, 0, 1920, Duration (4)), 1, 5).getEffect().setGrace (g);
          },
          { { bar1 + 1920 - 120, 67, 95, 120, true }, { bar1 + 1920, 69, 79, 960, false } } },
    };

    for (auto& c : cases)
    {
        MidiTestSong s (2);
        auto& track = s.addTrack ("Guitar");
        c.build (s, track);
        auto handler = run (s);
        auto got = handler.notes (track.getChannelId());

        ASSERT_EQ (got.size(), c.expected.size()) << c.name << ": " << describe (got);

        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ (got[i].tick, c.expected[i].tick) << c.name << " #" << i << ": " << describe (got);
            EXPECT_EQ (got[i].key, c.expected[i].key) << c.name << " #" << i << ": " << describe (got);
            EXPECT_EQ (got[i].velocity, c.expected[i].velocity) << c.name << " #" << i << ": " << describe (got);
            EXPECT_EQ (got[i].length, c.expected[i].length) << c.name << " #" << i << ": " << describe (got);

            if (c.expected[i].second)
            {
                EXPECT_TRUE (got[i].second) << c.name << " #" << i;
            }
        }
    }
}

TEST (MidiSequenceParser, BendCurvesSlidesAndVibrato)
{
    MidiTestSong s (2);
    auto& t = s.addTrack ("Guitar");

    // Vibrato on a quarter: 64/65 alternating every 160 ticks, ending on 64, all on the second channel.
    s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0).getEffect().setVibrato (true);
    // A slide with no following note glides towards fret 24 over its beat, re-centred at its end.
    s.addNote (s.addBeat (t, 0, 960, Duration (4)), 3, 0).getEffect().setSlide (true);
    // A full bend (value 4 = 11 units) from the start to the middle.
    auto bend = s.factory.createEffectBend();
    bend->setPoint (0, 0);
    bend->setPoint (6, 4);
    s.addNote (s.addBeat (t, 0, 1920, Duration (4)), 2, 5).getEffect().setBend (bend);

    auto handler = run (s);
    auto bends = handler.of (MidiEvent::bend, t.getChannelId());
    ASSERT_FALSE (bends.empty());
    EXPECT_EQ (bends[0].tick, 960);             // the track's centring bend
    EXPECT_FALSE (bends[0].second);

    std::vector<std::pair<juce::int64, int>> vibrato, slide, bendCurve;

    for (auto& e : bends)
    {
        if (e.string == 1) vibrato.push_back ({ e.tick, e.a });
        if (e.string == 3) slide.push_back ({ e.tick, e.a });
        if (e.string == 2) bendCurve.push_back ({ e.tick, e.a });
        if (e.string > 0) { EXPECT_TRUE (e.second); }
    }

    const std::vector<std::pair<juce::int64, int>> expectedVibrato
        { { 1120, 64 }, { 1280, 65 }, { 1440, 64 }, { 1600, 65 }, { 1760, 64 }, { 1920, 65 }, { 1920, 64 } };
    EXPECT_EQ (vibrato, expectedVibrato);

    ASSERT_EQ (slide.size(), 9u);               // 960 / 120 glide steps and the re-centring
    EXPECT_EQ (slide[0], std::make_pair (juce::int64 (1920 + 120), 64 + (int) (120.0f * 24 / 960 * 5.5f)));
    EXPECT_EQ (slide[7].first, 2880);
    EXPECT_EQ (slide[7].second, 127);           // 24 frets of glide run off the top and are held
    EXPECT_EQ (slide[8], std::make_pair (juce::int64 (2880), 64));

    // 64 at the start, one unit per step up to 75 by tick + 480, then re-centred at the note's end.
    ASSERT_GE (bendCurve.size(), 13u);
    EXPECT_EQ (bendCurve.front(), std::make_pair (juce::int64 (2880), 64));
    EXPECT_EQ (bendCurve[11].second, 75);
    EXPECT_LE (bendCurve[11].first, 2880 + 480);
    EXPECT_EQ (bendCurve.back(), std::make_pair (juce::int64 (2880 + 960), 64));

    for (size_t i = 1; i < bendCurve.size(); ++i)
        EXPECT_GE (bendCurve[i].first, bendCurve[i - 1].first);

    // The bent note itself goes to the second channel, the vibrato note too.
    for (auto& n : handler.notes (t.getChannelId()))
        EXPECT_TRUE (n.second);
}

TEST (MidiSequenceParser, FadesRampExpression)
{
    MidiTestSong s (1);
    auto& t = s.addTrack ("Guitar");
    s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0).getEffect().setFadeIn (true);
    auto handler = run (s);
    auto ctrls = handler.of (MidiEvent::ctrl, t.getChannelId());

    ASSERT_GE (ctrls.size(), 2u);
    EXPECT_EQ (ctrls.front().a, 11);
    EXPECT_EQ (ctrls.front().b, 31);
    EXPECT_EQ (ctrls.front().tick, 960);
    EXPECT_EQ (ctrls.back().tick, 960 + 960);
    EXPECT_EQ (ctrls.back().b, volumeDbToLevel (t.getVolumeDb()));

    for (size_t i = 1; i + 1 < ctrls.size(); ++i)
    {
        EXPECT_EQ (ctrls[i].b, ctrls[i - 1].b + 1);
        EXPECT_EQ (ctrls[i].tick, ctrls[i - 1].tick + 10);
        EXPECT_LT (ctrls[i].tick, 1920);
    }
}

TEST (MidiSequenceParser, ParsePassSongEventsAndSetup)
{
    MidiTestSong s (4, 100);
    auto& guitar = s.addTrack ("Guitar");
    auto& bass = s.addTrack ("Bass", { 43, 38, 33, 28 }, 0, 34, 127, 0);
    s.song->getMeasureHeader (2)->getTempo().setValue (150);
    s.song->getMeasureHeader (3)->getTimeSignature().setNumerator (3);
    s.song->getMeasureHeader (3)->setStart (s.song->getMeasureHeader (2)->getStart() + 3840);
    s.addNote (s.addBeat (guitar, 0, 0, Duration (4)), 1, 0);
    s.addNote (s.addBeat (bass, 0, 0, Duration (4)), 1, 0);

    {
        MidiSequenceParser parser (s.song, {}, 0, {});
        EXPECT_EQ (parser.buildPlayedList().size(), 4u);

        for (auto& m : parser.buildPlayedList())
            EXPECT_EQ (m->tickShift, 0);
    }

    // Flags 11: the song starts at tick 0; every track begins with its set-up at 0.
    auto h = run (s, 11);
    EXPECT_EQ (h.events.back().kind, MidiEvent::finish);

    auto tempos = h.of (MidiEvent::tempo);
    ASSERT_EQ (tempos.size(), 3u);     // 100, 150 in bar 3, back to 100 in bar 4
    EXPECT_EQ (tempos[0].tick, 0);
    EXPECT_EQ (tempos[0].a, 600000);
    EXPECT_EQ (tempos[1].tick, 2 * 3840);
    EXPECT_EQ (tempos[1].a, 400000);
    EXPECT_EQ (tempos[2].tick, 3 * 3840);
    EXPECT_EQ (tempos[0].id, 0);

    auto sigs = h.of (MidiEvent::sig);
    ASSERT_EQ (sigs.size(), 2u);
    EXPECT_EQ (sigs[1].tick, 3 * 3840);
    EXPECT_EQ (sigs[1].a, 3);

    for (auto* track : { &guitar, &bass })
    {
        const int id = track->getChannelId();
        std::vector<std::pair<int, int>> ctrls;

        for (auto& e : h.of (MidiEvent::ctrl, id))
        {
            EXPECT_EQ (e.tick, 0);
            ctrls.push_back ({ e.a, e.b });
        }

        ASSERT_EQ (ctrls.size(), 12u);
        const std::vector<std::pair<int, int>> rpn { { 101, 0 }, { 100, 0 }, { 6, 12 }, { 38, 0 } };
        EXPECT_EQ (std::vector (ctrls.begin(), ctrls.begin() + 4), rpn);
        EXPECT_EQ (ctrls[4].first, 7);
        EXPECT_EQ (ctrls[4].second, volumeDbToLevel (track->getVolumeDb()));
        EXPECT_EQ (ctrls[5], std::make_pair (10, track->getMidiBalance()));
        EXPECT_EQ (ctrls[10], std::make_pair (11, 127));
        EXPECT_EQ (ctrls[11], std::make_pair (0, 0));
        ASSERT_EQ (h.of (MidiEvent::program, id).size(), 1u);
        EXPECT_EQ (h.of (MidiEvent::program, id)[0].a, track->getProgram());
        EXPECT_EQ (h.of (MidiEvent::name, id)[0].text, track->getName());
        EXPECT_EQ (h.notes (id)[0].tick, 0);
    }

    // A single track: only its notes, but the pitch-bend range still goes to every track.
    auto single = run (s, 1, std::dynamic_pointer_cast<ScoreTrack> (s.song->getScoreTracks()[1]));
    EXPECT_TRUE (single.notes (guitar.getChannelId()).empty());
    EXPECT_EQ (single.notes (bass.getChannelId()).size(), 1u);
    EXPECT_EQ (single.of (MidiEvent::ctrl, guitar.getChannelId()).size(), 4u);
    EXPECT_EQ (single.of (MidiEvent::ctrl, guitar.getChannelId())[0].tick, 960);
}

TEST (MidiSequenceParser, EachTrackIsReportedFinishedAfterItsLastEvent)
{
    // A writer may put a track away once it is reported finished: nothing of that track, and no
    // tempo or meter event, may come after it.
    struct FinishRecordingParser : MidiSequenceParser
    {
        FinishRecordingParser (std::shared_ptr<Song> song, const RecordingHandler& h)
            : MidiSequenceParser (std::move (song), {}, 11, {}), handler (h) {}

        void trackFinished (ScoreTrack& track) override    { finished.push_back ({ track.getChannelId(), handler.events.size() }); }

        const RecordingHandler& handler;
        std::vector<std::pair<int, size_t>> finished;   // id, events so far
    };

    MidiTestSong s (4, 100);
    auto& guitar = s.addTrack ("Guitar");
    auto& bass = s.addTrack ("Bass", { 43, 38, 33, 28 }, 0, 34, 127, 0);
    s.song->getMeasureHeader (2)->getTempo().setValue (150);
    s.song->getMeasureHeader (3)->getTimeSignature().setNumerator (3);

    for (int bar = 0; bar < 4; ++bar)
    {
        s.addNote (s.addBeat (guitar, bar, 0, Duration (2)), 1, bar);
        s.addNote (s.addBeat (bass, bar, 0, Duration (1)), 2, bar);
    }

    RecordingHandler h;
    FinishRecordingParser parser (s.song, h);
    parser.parse (h);

    ASSERT_EQ (parser.finished.size(), 2u);
    EXPECT_EQ (parser.finished[0].first, guitar.getChannelId());
    EXPECT_EQ (parser.finished[1].first, bass.getChannelId());
    EXPECT_EQ (parser.finished[1].second, h.events.size() - 1);     // then only finish()

    for (size_t i = 0; i < h.events.size(); ++i)
    {
        auto& e = h.events[i];

        if (e.kind == MidiEvent::tempo || e.kind == MidiEvent::sig)
        {
            EXPECT_LT (i, parser.finished[0].second);
        }

        for (auto& [id, at] : parser.finished)
        {
            if (e.id == id && e.kind != MidiEvent::finish)
            {
                EXPECT_LT (i, at) << "event " << i << " of track " << id;
            }
        }
    }

    EXPECT_EQ (h.notes (bass.getChannelId()).size(), 4u);
}

TEST (MidiSequenceParser, RepeatsShiftMeasuresAndClicksFollowTheMeter)
{
    MidiTestSong s (3);
    auto& t = s.addTrack ("Guitar");
    s.song->getMeasureHeader (0)->setOpenRepeat (true);
    s.song->getMeasureHeader (1)->setCloseRepeat (1);

    for (int bar = 0; bar < 3; ++bar)
        s.addNote (s.addBeat (t, bar, 0, Duration (1)), 1, bar);

    RecordingHandler h;
    MidiSequenceParser parser (s.song, {}, MidiSequenceParser::metronomeClicks, {});
    parser.setMetronomeChannelId (1024);
    parser.parse (h);

    std::vector<std::pair<juce::int64, int>> notes;

    for (auto& n : h.notes (t.getChannelId()))
        notes.push_back ({ n.tick, n.key });

    const std::vector<std::pair<juce::int64, int>> expected
        { { 960, 64 }, { 960 + 3840, 65 }, { 960 + 2 * 3840, 64 }, { 960 + 3 * 3840, 65 }, { 960 + 4 * 3840, 66 } };
    EXPECT_EQ (notes, expected);

    auto clicks = h.notes (1024);
    ASSERT_EQ (clicks.size(), 20u);

    for (size_t i = 0; i < clicks.size(); ++i)
    {
        EXPECT_EQ (clicks[i].tick, 960 + (juce::int64) i * 960);
        EXPECT_EQ (clicks[i].key, i % 4 == 0 ? 1 : 2);
        EXPECT_EQ (clicks[i].velocity, 95);
        EXPECT_EQ (clicks[i].length, 960);
    }
}

TEST (MidiSequenceParser, TempoEventsStayInRange)
{
    struct { int bpm, percent, micros; } cases[] =
    {
        { 120, 100, 500000 }, { 120, 50, 1000000 }, { 120, 0, 0xffffff }, { 120, -5, 0xffffff },
        { 1, 100, 0xffffff }, { 0, 100, 0xffffff }, { 30000000, 300, 1 },
    };

    for (auto& c : cases)
        EXPECT_EQ (MidiSequenceParser::tempoToMicroseconds (c.bpm, c.percent), c.micros) << c.bpm << " " << c.percent;

    MidiTestSong s (1);
    s.addTrack ("Guitar");
    RecordingHandler h;
    MidiSequenceParser parser (s.song, {}, 0, {});
    parser.setSpeedPercent (0);
    EXPECT_EQ (parser.getSpeedPercent(), 1);
    parser.parse (h);
    EXPECT_EQ (h.of (MidiEvent::tempo)[0].a, 0xffffff);
}

TEST (MidiSequenceParser, LookAheadsAndLookBacksFollowThePlayedOrder)
{
    const NoteCase cases[] =
    {
        { "a hammer-on in the bar before softens the next note on its string", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.addNote (s.addBeat (t, 0, 2880, Duration (4)), 1, 5).getEffect().setHammer (true);
              s.addNote (s.addBeat (t, 1, 0, Duration (4)), 1, 7);
          },
          { { bar1 + 2880, 69, 79, 960, false }, { bar2, 71, 55, 960, false } } },

        { "let ring runs through the repeat of its own beat to the next note on its string", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.song->getMeasureHeader (0)->setOpenRepeat (true);
              s.song->getMeasureHeader (0)->setCloseRepeat (1);
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 0).getEffect().setLetRing (true);

              for (int b = 1; b < 4; ++b)
                  s.addNote (s.addBeat (t, 0, b * 960, Duration (4)), 2, 0);

              s.addNote (s.addBeat (t, 1, 0, Duration (1)), 1, 0);
          },
          { { bar1, 64, 79, 6720, false }, { bar1 + 960, 59, 79, 960, false }, { bar1 + 1920, 59, 79, 960, false },
            { bar1 + 2880, 59, 79, 960, false }, { bar2, 64, 79, 3840, false }, { bar2 + 960, 59, 79, 960, false },
            { bar2 + 1920, 59, 79, 960, false }, { bar2 + 2880, 59, 79, 960, false }, { bar2 + 3840, 64, 79, 3840, false } } },

        { "a look-back reaches through the repeat to the hammer-on", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.song->getMeasureHeader (0)->setOpenRepeat (true);
              s.song->getMeasureHeader (2)->setCloseRepeat (1);
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 7);
              s.addNote (s.addBeat (t, 1, 2880, Duration (4)), 1, 5).getEffect().setHammer (true);
          },
          { { bar1, 71, 79, 960, false }, { bar2 + 2880, 69, 79, 960, false },
            { bar1 + 3 * 3840, 71, 55, 960, false }, { bar2 + 2880 + 3 * 3840, 69, 79, 960, false } } },

        { "a look-back stops where the track has no measure", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.song->getMeasureHeader (0)->setOpenRepeat (true);
              s.song->getMeasureHeader (2)->setCloseRepeat (1);
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 7);
              s.addNote (s.addBeat (t, 1, 2880, Duration (4)), 1, 5).getEffect().setHammer (true);
              t.removeMeasure (2);
          },
          { { bar1, 71, 79, 960, false }, { bar2 + 2880, 69, 79, 960, false },
            { bar1 + 3 * 3840, 71, 79, 960, false }, { bar2 + 2880 + 3 * 3840, 69, 79, 960, false } } },

        { "a string beyond the tuning keeps its ties and hammer-ons", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 70, 40);
              s.addNote (s.addBeat (t, 0, 960, Duration (4)), 1, 0);
              s.addNote (s.addBeat (t, 0, 1920, Duration (4)), 70, 40).setTied (true);
              s.addNote (s.addBeat (t, 0, 2880, Duration (4)), 70, 42).getEffect().setHammer (true);
              s.addNote (s.addBeat (t, 1, 0, Duration (4)), 70, 44);
          },
          { { bar1, 40, 79, 2880, false }, { bar1 + 960, 64, 79, 960, false }, { bar1 + 2880, 42, 79, 960, false },
            { bar2, 44, 55, 960, false } } },

        { "of two notes on one string, the first one's hammer-on is the one looked back to", [] (MidiTestSong& s, ScoreTrack& t)
          {
              auto& chord = s.addBeat (t, 0, 0, Duration (4));
              s.addNote (chord, 1, 5);
              s.addNote (chord, 1, 7).getEffect().setHammer (true);
              s.addNote (s.addBeat (t, 0, 960, Duration (4)), 1, 9);
          },
          { { bar1, 69, 79, 960, false }, { bar1, 71, 79, 960, false }, { bar1 + 960, 73, 79, 960, false } } },

        { "a note on a string beyond the tuning between them leaves the hammer-on to its own string", [] (MidiTestSong& s, ScoreTrack& t)
          {
              s.addNote (s.addBeat (t, 0, 0, Duration (4)), 1, 5).getEffect().setHammer (true);
              s.addNote (s.addBeat (t, 0, 960, Duration (4)), 70, 40);
              s.addNote (s.addBeat (t, 0, 1920, Duration (4)), 1, 7);
          },
          { { bar1, 69, 79, 960, false }, { bar1 + 960, 40, 79, 960, false }, { bar1 + 1920, 71, 55, 960, false } } },
    };

    for (auto& c : cases)
    {
        MidiTestSong s (3);
        auto& track = s.addTrack ("Guitar");
        c.build (s, track);
        auto got = run (s).notes (track.getChannelId());

        ASSERT_EQ (got.size(), c.expected.size()) << c.name << ": " << describe (got);

        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ (got[i].tick, c.expected[i].tick) << c.name << " #" << i << ": " << describe (got);
            EXPECT_EQ (got[i].key, c.expected[i].key) << c.name << " #" << i << ": " << describe (got);
            EXPECT_EQ (got[i].velocity, c.expected[i].velocity) << c.name << " #" << i << ": " << describe (got);
            EXPECT_EQ (got[i].length, c.expected[i].length) << c.name << " #" << i << ": " << describe (got);
        }
    }
}
