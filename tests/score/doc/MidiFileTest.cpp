#include "playback/midi/MidiSequenceParser.h"
#include "playback/midi/MidiTestSong.h"
#include "support/PythonScript.h"
#include "score/doc/MidiExportFixture.h"
#include "score/doc/FileFormatException.h"
#include "score/doc/MidiFileParser.h"
#include "score/doc/MidiInputStream.h"
#include "score/doc/MidiOutputStream.h"
#include "score/doc/SongReadHandle.h"
#include "score/layout/SongManager.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace pvl;
using namespace pvl::test;

namespace midi_file_test
{
    bool haveMido()     { return havePythonModule ("mido"); }

    const char* const dumpScript = R"PY(
import sys, mido
f = mido.MidiFile(sys.argv[1])
print("type", f.type, f.ticks_per_beat, len(f.tracks))
tempos = []
for t in f.tracks:
    now = 0
    for m in t:
        now += m.time
        if m.type == 'set_tempo' and (not tempos or tempos[-1] != (now, m.tempo)):
            tempos.append((now, m.tempo))
    break
def seconds(tick):
    s, last, tempo = 0.0, 0, 500000
    for (at, tp) in tempos:
        if at >= tick: break
        s += mido.tick2second(at - last, f.ticks_per_beat, tempo); last, tempo = at, tp
    return s + mido.tick2second(tick - last, f.ticks_per_beat, tempo)
for (at, tp) in tempos:
    print("tempo", at, tp)
for i, t in enumerate(f.tracks):
    now = 0; open_ = {}
    for m in t:
        now += m.time
        if m.type == 'note_on' and m.velocity > 0:
            open_.setdefault((m.channel, m.note), []).append((now, m.velocity))
        elif m.type in ('note_off', 'note_on'):
            lst = open_.get((m.channel, m.note))
            if lst:
                (on, vel) = lst.pop(0)
                print("note", i, on, m.note, vel, m.channel + 1, now - on, "%.6f" % seconds(on))
        elif m.type == 'pitchwheel':
            print("bend", i, now, m.pitch + 8192, m.channel + 1)
        elif m.type == 'time_signature':
            print("sig", i, now, m.numerator, m.denominator, m.clocks_per_click, m.notated_32nd_notes_per_beat)
)PY";
}

using namespace midi_file_test;

TEST (MidiFileWriter, MidoReadsTheParsersNotesTemposAndChannels)
{
    if (! haveMido())
        GTEST_SKIP() << "python3-mido is not installed";

    ExportFixture fixture;
    const std::vector<int> idsBefore { 7, 3, 9 };

    auto file = juce::File::createTempFile (".mid");
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (MidiOutputStream::writeSong (fixture.song, out));
    }

    // The song's track ids are never touched.
    for (size_t i = 0; i < idsBefore.size(); ++i)
        EXPECT_EQ (fixture.song->getScoreTracks()[i]->getChannelId(), idsBefore[i]);

    // What our parser plays, per track, in file ticks.
    RecordingHandler played;
    MidiSequenceParser parser (fixture.song, {}, 11, {});
    parser.parse (played);

    auto lines = juce::StringArray::fromLines (runPython (dumpScript, { file.getFullPathName() }));
    file.deleteFile();

    std::map<int, std::vector<juce::StringArray>> notesByTrack;
    std::vector<std::pair<juce::int64, int>> tempos;
    int bends = 0;

    for (auto& line : lines)
    {
        auto f = juce::StringArray::fromTokens (line, " ", "");

        if (f[0] == "type")
        {
            EXPECT_EQ (f[1], "1");
            EXPECT_EQ (f[2], "960");
            EXPECT_EQ (f[3], "3");
        }
        else if (f[0] == "tempo")
            tempos.push_back ({ f[1].getLargeIntValue(), f[2].getIntValue() });
        else if (f[0] == "note")
            notesByTrack[f[1].getIntValue()].push_back (f);
        else if (f[0] == "bend")
        {
            ++bends;
            // 7-bit bends go out as the most significant byte: centre is 8192, never 64.
            EXPECT_EQ (f[3].getIntValue() % 128, 0) << line;
            if (f[1] != "2")
            {
                EXPECT_NE (f[4].getIntValue(), 10) << line;
            }
        }
        else if (f[0] == "sig")
        {
            EXPECT_EQ (f[5], "24");
            EXPECT_EQ (f[6], "8");
        }
    }

    EXPECT_GT (bends, 0);

    // Tempo map: 100 bpm, 140 bpm at the second ending, back... in played order.
    const auto expectedTempos = played.of (pvl::test::MidiEvent::tempo);
    ASSERT_EQ (tempos.size(), expectedTempos.size());

    for (size_t i = 0; i < tempos.size(); ++i)
    {
        EXPECT_EQ (tempos[i].first, expectedTempos[i].tick);
        EXPECT_EQ (tempos[i].second, expectedTempos[i].a);
    }

    const int drumsIndex = 2;

    for (int track = 0; track < 3; ++track)
    {
        const auto ours = played.notes (idsBefore[(size_t) track]);
        const auto& theirs = notesByTrack[track];
        ASSERT_EQ (ours.size(), theirs.size()) << "track " << track;

        for (size_t i = 0; i < ours.size(); ++i)
        {
            const auto& f = theirs[i];
            EXPECT_EQ (f[2].getLargeIntValue(), ours[i].tick) << track << " #" << i;
            EXPECT_EQ (f[3].getIntValue(), ours[i].key) << track << " #" << i;
            EXPECT_EQ (f[4].getIntValue(), ours[i].velocity) << track << " #" << i;
            EXPECT_EQ (f[6].getLargeIntValue(), ours[i].length) << track << " #" << i;

            const int channel = f[5].getIntValue();

            if (track == drumsIndex)
            {
                EXPECT_EQ (channel, 10);
            }
            else
            {
                EXPECT_NE (channel, 10);
            }

            // The played-order time of the note on the song's own map.
            const auto seconds = fixture.song->tickToSeconds (ours[i].tick + 960, true);
            EXPECT_NEAR (f[7].getDoubleValue(), seconds, 0.001) << track << " #" << i;
        }
    }
}

TEST (MidiFileWriter, ChannelPairsSkipTheDrumChannelAndEventsAreExact)
{
    // Nine melodic tracks and a drum track: pairs (1,2) (3,4) (5,6) (7,8) (9,11) (12,13)
    // (14,15) (16,16), then (1,2) again; drums on 10.
    MidiTestSong s (1);

    for (int t = 0; t < 9; ++t)
        s.addNote (s.addBeat (s.addTrack ("G" + juce::String (t)), 0, 0, Duration (4)), 1, t);

    s.addNote (s.addBeat (s.addTrack ("D", { 0, 0, 0, 0, 0, 0 }, 128, 0), 0, 0, Duration (4)), 1, 36);
    s.song->getMeasureHeader (0)->getTimeSignature().setNumerator (6);
    s.song->getMeasureHeader (0)->getTimeSignature().getDenominator().setValue (8);

    juce::MemoryOutputStream out;
    ASSERT_TRUE (MidiOutputStream::writeSong (s.song, out));

    juce::MidiFile file;
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    ASSERT_TRUE (file.readFrom (in));
    ASSERT_EQ (file.getNumTracks(), 10);
    EXPECT_EQ (file.getTimeFormat(), 960);

    const int expectedFirst[] = { 1, 3, 5, 7, 9, 12, 14, 16, 1, 10 };
    const int expectedSecond[] = { 2, 4, 6, 8, 11, 13, 15, 16, 2, 10 };

    for (int t = 0; t < 10; ++t)
    {
        std::set<int> programChannels;
        bool sawTempo = false, sawSig = false;

        for (auto* e : *file.getTrack (t))
        {
            auto& m = e->message;

            if (m.isProgramChange())
                programChannels.insert (m.getChannel());

            if (m.isTempoMetaEvent())
            {
                sawTempo = true;
                const auto* d = m.getMetaEventData();
                EXPECT_EQ (std::vector<int> ({ d[0], d[1], d[2] }), std::vector<int> ({ 0x07, 0xa1, 0x20 }));
            }

            if (m.isTimeSignatureMetaEvent())
            {
                sawSig = true;
                const auto* d = m.getMetaEventData();
                EXPECT_EQ (std::vector<int> ({ d[0], d[1], d[2], d[3] }), std::vector<int> ({ 6, 3, 24, 8 }));
            }

            if (m.isNoteOn())
            {
                EXPECT_EQ (m.getChannel(), expectedFirst[t]) << t;
            }
        }

        EXPECT_TRUE (sawTempo && sawSig) << t;
        EXPECT_EQ (programChannels, (std::set<int> { expectedFirst[t], expectedSecond[t] })) << t;
    }
}

TEST (MidiFileWriter, LongAndShortTrackNamesChordsAndRunningStatusReadBackExactly)
{
    // A name too long to sit in an event in place, one that does; chords, whose note-offs come
    // before the next note-ons of the same tick, and runs of one status written once.
    MidiTestSong s (2);
    auto& guitar = s.addTrack ("Acoustic Guitar");
    auto& chord = s.addBeat (guitar, 0, 0, Duration (4));
    s.addNote (chord, 1, 0);
    s.addNote (chord, 2, 0);
    s.addNote (s.addBeat (guitar, 0, 960, Duration (4)), 1, 2);
    auto& bass = s.addTrack ("Bs", { 43, 38, 33, 28 });
    s.addNote (s.addBeat (bass, 1, 0, Duration (2)), 4, 3);

    juce::MemoryOutputStream out;
    ASSERT_TRUE (MidiOutputStream::writeSong (s.song, out));

    juce::MidiFile file;
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    ASSERT_TRUE (file.readFrom (in));
    ASSERT_EQ (file.getNumTracks(), 2);

    struct Expected { const char* name; std::vector<std::tuple<int, bool, int>> notes; };   // tick, on, key
    const Expected expected[] =
    {
        { "Acoustic Guitar", { { 0, true, 64 }, { 0, true, 59 }, { 960, false, 64 }, { 960, false, 59 },
                               { 960, true, 66 }, { 1920, false, 66 } } },
        { "Bs", { { 3840, true, 31 }, { 5760, false, 31 } } },
    };

    for (int t = 0; t < 2; ++t)
    {
        juce::String name;
        std::vector<std::tuple<int, bool, int>> notes;

        for (auto* e : *file.getTrack (t))
        {
            auto& m = e->message;

            if (m.isTrackNameEvent())
                name = m.getTextFromTextMetaEvent();
            else if (m.isNoteOnOrOff())
                notes.emplace_back ((int) m.getTimeStamp(), m.isNoteOn(), m.getNoteNumber());
        }

        EXPECT_EQ (name, expected[t].name) << t;
        EXPECT_EQ (notes, expected[t].notes) << t;
    }
}

//==============================================================================
namespace midi_file_test
{
    struct Imported
    {
        std::shared_ptr<Song> song;
        juce::String error;
    };

    Imported importBytes (const juce::MemoryBlock& bytes)
    {
        auto factory = std::make_shared<SongFactory>();
        SongReadHandle handle;
        handle.songManager = std::make_shared<SongManager> (factory);
        auto stream = std::make_shared<juce::MemoryInputStream> (bytes, true);
        MidiInputStream reader;
        reader.attach (handle, "test.mid", stream);
        Imported result;

        if (! reader.canRead())
            result.error = "declined";
        else
        {
            try { result.song = reader.read(); }
            catch (const FileFormatException& e) { result.error = e.getMessage(); }
        }

        reader.finish();
        return result;
    }

    juce::MemoryBlock runMido (const juce::String& script)
    {
        auto file = juce::File::createTempFile (".mid");
        runPython ("import mido, sys\n" + script + "\nf.save(sys.argv[1])\n", { file.getFullPathName() });
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        file.deleteFile();
        return block;
    }

    std::vector<int> tuningOf (const ScoreTrack& t)
    {
        std::vector<int> r;

        for (auto& s : t.getStrings())
            r.push_back (s->getTuning());

        return r;
    }

    /** MThd with the given division, followed by the given track chunks. */
    juce::MemoryBlock smf (int division, const std::vector<std::vector<juce::uint8>>& tracks, int format = 1)
    {
        juce::MemoryOutputStream out;
        out.write ("MThd", 4);
        out.writeIntBigEndian (6);
        out.writeShortBigEndian ((short) format);
        out.writeShortBigEndian ((short) tracks.size());
        out.writeShortBigEndian ((short) division);

        for (auto& t : tracks)
        {
            out.write ("MTrk", 4);
            out.writeIntBigEndian ((int) t.size());
            out.write (t.data(), t.size());
        }

        return out.getMemoryBlock();
    }

    const std::vector<juce::uint8> oneNote { 0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xff, 0x2f, 0x00 };

    std::vector<juce::uint8> withPrefix (std::vector<juce::uint8> prefix)
    {
        prefix.insert (prefix.end(), oneNote.begin(), oneNote.end());
        return prefix;
    }
}

TEST (MidiFileReader, ImportsMidoFilesWithInstrumentsTuningsAndSnapping)
{
    if (! haveMido())
        GTEST_SKIP() << "python3-mido is not installed";

    auto bytes = runMido (R"PY(
f = mido.MidiFile(type=1, ticks_per_beat=480)
meta = mido.MidiTrack(); f.tracks.append(meta)
meta.append(mido.MetaMessage('track_name', name='Song'))
meta.append(mido.MetaMessage('time_signature', numerator=6, denominator=8))
meta.append(mido.MetaMessage('set_tempo', tempo=500000))
g = mido.MidiTrack(); f.tracks.append(g)
g.append(mido.MetaMessage('track_name', name='Acoustic Guitar'))
for k in (40, 52, 64, 76):
    g.append(mido.Message('note_on', note=k, velocity=20, time=0))
    g.append(mido.Message('note_off', note=k, velocity=0, time=240))
g.append(mido.Message('note_on', note=50, velocity=31, time=20))
g.append(mido.Message('note_off', note=50, velocity=0, time=29))
g.append(mido.Message('note_on', note=52, velocity=90, time=0))
g.append(mido.Message('note_off', note=52, velocity=0, time=480))
d = mido.MidiTrack(); f.tracks.append(d)
for k in (36, 38):
    d.append(mido.Message('note_on', channel=9, note=k, velocity=40, time=0))
    d.append(mido.Message('note_off', channel=9, note=k, velocity=0, time=240))
b = mido.MidiTrack(); f.tracks.append(b)
b.append(mido.MetaMessage('track_name', name='Fretless Bass'))
b.append(mido.Message('program_change', program=35, time=0))
b.append(mido.Message('control_change', control=0, value=0, time=0))
for k in (28, 55):
    b.append(mido.Message('note_on', note=k, velocity=100, time=0))
    b.append(mido.Message('note_off', note=k, velocity=0, time=480))
)PY");

    ASSERT_GT (bytes.getSize(), 14u);
    auto imported = importBytes (bytes);
    ASSERT_NE (imported.song, nullptr) << imported.error;
    auto& song = *imported.song;

    auto first = song.getMeasureHeader (0);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getNumerator(), 6);
    EXPECT_EQ (first->getDenominatorValue(), 8);
    EXPECT_EQ (first->getTempoValue(), 120);

    ASSERT_EQ (song.countScoreTracks(), 3);
    auto guitar = std::dynamic_pointer_cast<ScoreTrack> (song.getScoreTracks()[0]);
    auto drums = std::dynamic_pointer_cast<ScoreTrack> (song.getScoreTracks()[1]);
    auto bass = std::dynamic_pointer_cast<ScoreTrack> (song.getScoreTracks()[2]);

    // The meta track's name goes to the first track with notes, which then has no name of its own.
    EXPECT_EQ (guitar->getName(), "Acoustic Guitar");
    EXPECT_EQ (guitar->getProgram(), 25);
    EXPECT_EQ (guitar->getBank(), 0);
    EXPECT_EQ (tuningOf (*guitar), (std::vector<int> { 64, 59, 55, 50, 45, 40 }));

    EXPECT_EQ (drums->getBank(), 128);
    EXPECT_EQ (bass->getName(), "Fretless Bass");
    EXPECT_EQ (bass->getProgram(), 35);
    EXPECT_EQ (tuningOf (*bass), (std::vector<int> { 43, 38, 33, 28 }));

    // Velocities: below 31 -> 79, 31 stays; every drum velocity at least 79.
    std::vector<std::tuple<juce::int64, int, juce::int64>> guitarBeats;   // start, velocity, length

    for (auto& m : guitar->getMeasures())
        for (auto& b : m->getBeats())
            if (! b->getVoice()->isEmpty() && b->getVoice()->getNumNotes() > 0)
                guitarBeats.push_back ({ b->getStart(), b->getVoice()->getVelocity(), b->getDuration().getTicks() });

    ASSERT_GE (guitarBeats.size(), 6u);
    EXPECT_EQ (std::get<1> (guitarBeats[0]), 79);
    // File tick 980 -> song tick 2920: on the 60 grid 2940; its 29 ticks become a 64th.
    EXPECT_EQ (std::get<0> (guitarBeats[4]), 2940);
    EXPECT_EQ (std::get<1> (guitarBeats[4]), 31);
    EXPECT_EQ (std::get<2> (guitarBeats[4]), 60);

    for (auto& m : drums->getMeasures())
        for (auto& b : m->getBeats())
            if (b->getVoice()->getNumNotes() > 0)
            {
                EXPECT_GE (b->getVoice()->getVelocity(), 79);
            }
}

TEST (MidiFileReader, SnapsTicksAndComputesTunings)
{
    struct { juce::int64 in, out; } snaps[] = { { 1000, 1020 }, { 990, 960 }, { 1050, 1080 }, { 1010, 1020 }, { 960, 960 } };

    for (auto& c : snaps)
        EXPECT_EQ (MidiFileParser::snapToStep (c.in), c.out) << c.in;

    struct { int low, high; std::vector<int> tuning; } tunings[] =
    {
        { 40, 76, { 64, 59, 55, 50, 45, 40 } },
        { 38, 88, { 64, 59, 55, 50, 45, 38 } },
        { 35, 80, { 64, 59, 55, 50, 45, 40, 35 } },
        { 28, 60, { 43, 38, 33, 28 } },
        { 23, 67, { 43, 38, 33, 28, 23 } },
        { 20, 100, { 20 + 8 * 6, 20 + 8 * 5, 20 + 8 * 4, 20 + 8 * 3, 20 + 8 * 2, 20 + 8, 20 } },
        { 30, 80, { 30 + 5 * 5, 30 + 5 * 4, 30 + 5 * 3, 30 + 5 * 2, 30 + 5, 30 } },
    };

    for (auto& c : tunings)
    {
        MidiFileParser::TrackTuningHelper helper;
        helper.lowest = c.low;
        helper.highest = c.high;
        EXPECT_EQ (helper.computeTuning(), c.tuning) << c.low << ".." << c.high;
    }
}

TEST (MidiFileReader, HostileFilesEndInAnErrorOrABoundedSong)
{
    std::vector<std::vector<juce::uint8>> manyTracks (10000, oneNote);

    struct Case { const char* name; juce::MemoryBlock bytes; };
    const Case cases[] =
    {
        { "numerator 0", smf (480, { withPrefix ({ 0x00, 0xff, 0x58, 0x04, 0x00, 0x02, 24, 8 }) }) },
        { "exponent 40", smf (480, { withPrefix ({ 0x00, 0xff, 0x58, 0x04, 0x04, 40, 24, 8 }) }) },
        { "tempo 0", smf (480, { withPrefix ({ 0x00, 0xff, 0x51, 0x03, 0x00, 0x00, 0x00 }) }) },
        { "tempo 1", smf (480, { withPrefix ({ 0x00, 0xff, 0x51, 0x03, 0x00, 0x00, 0x01 }) }) },
        { "cut tempo", smf (480, { withPrefix ({ 0x00, 0xff, 0x51, 0x01, 0x07 }) }) },
        { "cut time signature", smf (480, { withPrefix ({ 0x00, 0xff, 0x58, 0x01, 0x04 }) }) },
        { "meta longer than its track", smf (480, { { 0x00, 0xff, 0x03, 0x7f, 'a', 'b' } }) },
        { "delta 2^28", smf (1, { withPrefix ({ 0xff, 0xff, 0xff, 0x7f, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20 }) }) },
        { "notes 2^28 ticks apart", smf (1, { { 0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0, 0xff, 0xff, 0xff, 0x7f, 0x90, 62, 100, 0x10, 0x80, 62, 0 } }) },
        { "10000 tracks", smf (480, manyTracks) },
        { "SMPTE timing", smf (0xe728, { oneNote }) },
        { "no tracks", smf (480, {}) },
        { "truncated header", juce::MemoryBlock ("MThd\0\0\0\6\0\1", 10) },
        { "track name ending in a cut UTF-8 sequence", smf (480, { withPrefix ({ 0x00, 0xff, 0x03, 0x03, 'G', 'u', 0xf0 }) }) },
    };

    for (auto& c : cases)
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        auto imported = importBytes (c.bytes);
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;

        EXPECT_LT (elapsed, 1000.0) << c.name;

        if (imported.song == nullptr)
        {
            EXPECT_TRUE (imported.error == "Unable to read MIDI file" || imported.error == "Unable to parse MIDI file")
                << c.name << ": " << imported.error;
            continue;
        }

        EXPECT_LE (imported.song->countMeasureHeaders(), SongManager::maxMeasures) << c.name;
        EXPECT_LE (imported.song->countScoreTracks(), MidiFileParser::maxNoteTracks) << c.name;

        for (auto& h : imported.song->getMeasureHeaders())
        {
            EXPECT_GE (h->getNumerator(), 1) << c.name;
            EXPECT_GE (h->getTempoValue(), 1) << c.name;
        }
    }
}

TEST (MidiFileWriter, ExportsAndImportsBack)
{
    ExportFixture fixture;
    juce::MemoryOutputStream out;
    ASSERT_TRUE (MidiOutputStream::writeSong (fixture.song, out));

    auto imported = importBytes (out.getMemoryBlock());
    ASSERT_NE (imported.song, nullptr) << imported.error;
    ASSERT_EQ (imported.song->countScoreTracks(), 3);
    EXPECT_EQ (imported.song->getScoreTracks()[0]->getName(), "Guitar");
    EXPECT_EQ (imported.song->getScoreTracks()[2]->getBank(), 128);
    EXPECT_EQ (imported.song->getMeasureHeader (0)->getTempoValue(), 100);
}

TEST (MidiFileReader, TracksSpanningALongSongImportInLinearTime)
{
    // A file the fuzzer made: note tracks spanning the longest song. Each measure was looked up by
    // its tick across the whole track, which took minutes; the measures are now filled in order.
    static const juce::uint8 bytes[] =
    {
        0x4d, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x10, 0x01, 0x01, 0x04, 0x12,
        0x00, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4d, 0x54,
        0x72, 0x6b, 0x00, 0x00, 0x00, 0xab, 0x2d, 0xbe, 0x00, 0xb3, 0x06, 0x97, 0x9b, 0x4d, 0x54, 0x68,
        0x64, 0x00, 0x00, 0x00, 0x51, 0x2d, 0x00, 0xdc, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x60,
        0x00, 0x00, 0x2d, 0x00, 0x00, 0x00, 0x00, 0x00, 0xcf, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x52, 0x25, 0xbe, 0x00, 0xb3, 0x06, 0x97, 0x9b, 0xbf, 0x90, 0x0d, 0x00, 0x20,
        0x61, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x7f, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0xb3, 0x06, 0x97, 0x9b, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x51, 0x00, 0x00, 0xdc, 0x00, 0x00, 0x20, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x4d, 0x54, 0x72, 0x6b, 0x00, 0x00, 0x00, 0xab, 0x2d, 0xbe, 0x00, 0xb3, 0x06, 0x97, 0x9b,
        0x4d, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x51, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00,
        0xaf, 0xff, 0x00, 0xdc, 0x00, 0x00, 0x20, 0x00, 0x09, 0xa9, 0x87, 0x00, 0x30, 0x61, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x61, 0x54,
        0x72, 0x6b, 0x00, 0x00, 0x00, 0xab, 0x2d, 0xbe, 0x00, 0xb3, 0x06, 0x97, 0x9b, 0x4d, 0x54, 0x68,
        0x64, 0x00, 0x00, 0x00, 0x51, 0x00, 0x26, 0x00, 0xdc, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20,
        0x00, 0x00, 0x00, 0x00, 0x23, 0x00, 0xf8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x4e, 0x31, 0x30, 0x5f, 0x5f, 0x63, 0x78, 0x78, 0x61, 0x62, 0x69, 0x76, 0x31,
        0x32, 0x30, 0x5f, 0x5f, 0x73, 0x69, 0x5f, 0x63, 0x6c, 0x61, 0x73, 0x73, 0x5f, 0x74, 0x79, 0x70,
        0x65, 0x5f, 0x69, 0x6e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x23, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x7f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
    };

    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto imported = importBytes (juce::MemoryBlock (bytes, sizeof (bytes)));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;

    EXPECT_LT (elapsed, 1000.0);

    if (imported.song != nullptr)
    {
        EXPECT_LE (imported.song->countMeasureHeaders(), SongManager::maxMeasures);
    }
}

TEST (MidiFileReader, AnExportedSongComesBackWithEveryNote)
{
    MidiTestSong s (24);

    for (int t = 0; t < 2; ++t)
    {
        auto& track = s.addTrack ("Track " + juce::String (t));

        for (int bar = 0; bar < 24; ++bar)
            for (int b = 0; b < 8; ++b)
                s.addNote (s.addBeat (track, bar, b * 480, Duration (8)), 1 + (b % 6), (bar + b) % 12);
    }

    juce::MemoryOutputStream out;
    ASSERT_TRUE (MidiOutputStream::writeSong (s.song, out));
    auto imported = importBytes (out.getMemoryBlock());
    ASSERT_NE (imported.song, nullptr) << imported.error;
    ASSERT_EQ (imported.song->countScoreTracks(), 2);

    for (auto& t : imported.song->getScoreTracks())
    {
        int notes = 0;
        juce::int64 last = 0;

        for (auto& m : dynamic_cast<ScoreTrack&> (*t).getMeasures())
            for (auto& b : m->getBeats())
                if (! b->getVoice()->getNotes().empty())
                {
                    notes += (int) b->getVoice()->getNotes().size();
                    last = std::max (last, b->getStart());
                }

        EXPECT_EQ (notes, 24 * 8) << t->getName();
        EXPECT_EQ (last, 960 + 23 * 3840 + 7 * 480) << t->getName();
    }
}
