// The song sequence parser and the Standard MIDI file writer and reader on a 300-measure,
// 8-track song of plain eighth notes, each against its floor:
//  - parsing against a bare walk that emits one note pair per note (target: within 2x);
//  - export against juce::MidiFile::writeTo of the same events (target: within 1.5x);
//  - import against juce::MidiFile::readFrom of the same file alone (target: within 5x).

#include "playback/midi/MidiSequenceParser.h"
#include "score/doc/MidiFileParser.h"
#include "score/doc/MidiOutputStream.h"
#include "tests/playback/midi/MidiTestSong.h"

#include <benchmark/benchmark.h>

namespace
{
    struct CountingHandler : pvl::MidiSequenceHandler
    {
        void noteOn (juce::int64 t, int, int k, int, int, bool) override       { sum += t + k; }
        void noteOff (juce::int64 t, int, int k, int, int, bool) override      { sum += t - k; }
        void pitchBend (juce::int64, int, int, int, bool) override             { ++sum; }
        void controller (juce::int64, int, int, int) override                  { ++sum; }
        void programChange (juce::int64, int, int) override                    { ++sum; }
        void tempo (juce::int64, int, int) override                            { ++sum; }
        void timeSignature (juce::int64, int, const pvl::TimeSignature&) override { ++sum; }
        void trackName (int, const juce::String&) override                     { ++sum; }
        void finish() override                                                 {}
        juce::int64 sum = 0;
    };

    struct Fixture
    {
        Fixture() : song (300)
        {
            for (int t = 0; t < 8; ++t)
            {
                auto& track = song.addTrack ("Track " + juce::String (t));

                for (int bar = 0; bar < 300; ++bar)
                    for (int b = 0; b < 8; ++b)
                        song.addNote (song.addBeat (track, bar, b * 480, pvl::Duration (8)), 1 + (b % 6), (bar + b) % 12);
            }

            juce::MemoryOutputStream out;
            pvl::MidiOutputStream::writeSong (song.song, out);
            fileBytes = out.getMemoryBlock();
            juce::MemoryInputStream in (fileBytes, false);
            file.readFrom (in);
        }

        pvl::test::MidiTestSong song;
        juce::MemoryBlock fileBytes;
        juce::MidiFile file;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void BM_Parse (benchmark::State& state)
    {
        auto& f = fixture();

        for (auto _ : state)
        {
            CountingHandler handler;
            pvl::MidiSequenceParser parser (f.song.song, {}, 0, {});
            parser.parse (handler);
            benchmark::DoNotOptimize (handler.sum);
        }
    }

    void BM_WalkFloor (benchmark::State& state)
    {
        auto& f = fixture();

        for (auto _ : state)
        {
            CountingHandler handler;

            for (auto& t : f.song.song->getScoreTracks())
                if (auto* track = dynamic_cast<pvl::ScoreTrack*> (t.get()))
                    for (auto& m : track->getMeasures())
                        for (auto& b : m->getBeats())
                            for (auto& n : b->getVoice()->getNotes())
                            {
                                handler.noteOn (b->getStart(), 1, n->getFret() + 40, 79, n->getString(), false);
                                handler.noteOff (b->getStart() + b->getDuration().getTicks(), 1, n->getFret() + 40, 79, n->getString(), false);
                            }

            benchmark::DoNotOptimize (handler.sum);
        }
    }

    void BM_Export (benchmark::State& state)
    {
        auto& f = fixture();

        for (auto _ : state)
        {
            juce::MemoryOutputStream out;
            pvl::MidiOutputStream::writeSong (f.song.song, out);
            benchmark::DoNotOptimize (out.getDataSize());
        }
    }

    void BM_ExportFloor (benchmark::State& state)
    {
        auto& f = fixture();

        for (auto _ : state)
        {
            juce::MemoryOutputStream out;
            f.file.writeTo (out);
            benchmark::DoNotOptimize (out.getDataSize());
        }
    }

    void BM_Import (benchmark::State& state)
    {
        auto& f = fixture();
        auto factory = std::make_shared<pvl::SongFactory>();

        for (auto _ : state)
        {
            juce::MemoryInputStream in (f.fileBytes, false);
            juce::MidiFile file;
            file.readFrom (in);
            pvl::MidiFileParser parser (std::make_shared<pvl::SongManager> (factory));
            auto song = parser.parse (file);
            benchmark::DoNotOptimize (song.get());
        }
    }

    void BM_ImportFloor (benchmark::State& state)
    {
        auto& f = fixture();

        for (auto _ : state)
        {
            juce::MemoryInputStream in (f.fileBytes, false);
            juce::MidiFile file;
            file.readFrom (in);
            benchmark::DoNotOptimize (file.getNumTracks());
        }
    }
}

BENCHMARK (BM_Parse)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WalkFloor)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Export)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ExportFloor)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Import)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImportFloor)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
