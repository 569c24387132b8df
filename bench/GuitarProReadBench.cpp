// Reading a Guitar Pro 5 file of 2000 and 4000 measures x 10 tracks from memory, against the
// floor of any reader of the same bytes: reading them one at a time with
// juce::MemoryInputStream::readByte. The reader should reach at least 1/20 of the floor's MB/s,
// and 4000 measures should take at most 2.2 times as long as 2000.

#include "formats/guitarpro/GP5InputStream.h"
#include "formats/guitarpro/GP5OutputStream.h"
#include "score/doc/SongReadHandle.h"
#include "score/doc/SongWriterHandle.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

#include <benchmark/benchmark.h>
#include <map>

namespace
{
    constexpr int numTracks = 10;

    struct Files
    {
        std::shared_ptr<pvl::SongFactory> factory = std::make_shared<pvl::SongFactory>();
        std::shared_ptr<pvl::SongManager> manager = std::make_shared<pvl::SongManager> (factory);
        std::map<int, juce::MemoryBlock> byMeasures;

        const juce::MemoryBlock& get (int measures)
        {
            auto& bytes = byMeasures[measures];

            if (bytes.isEmpty())
                bytes = make (measures);

            return bytes;
        }

        /** Eight eighths a bar on every track, two notes each, a few effects and ties. */
        juce::MemoryBlock make (int measures)
        {
            auto song = factory->createSong();
            juce::int64 start = 960;

            for (int m = 0; m < measures; ++m)
            {
                auto header = factory->createMeasureHeader();
                header->setNumber (m + 1);
                header->setStart (start);
                start += header->getLength();
                header->setSong (song.get());
                song->appendMeasureHeader (header);
            }

            for (int t = 0; t < numTracks; ++t)
            {
                auto track = factory->createScoreTrack();
                track->setNumber (t + 1);
                track->setName ("Track " + juce::String (t + 1));

                for (int s = 0; s < 6; ++s)
                {
                    auto string = factory->createInstrString();
                    string->setNumber (s + 1);
                    string->setTuning (64 - 5 * s);
                    track->addString (string);
                }

                song->insertTrack (track, -1);

                for (auto& header : song->getMeasureHeaders())
                {
                    auto measure = factory->createMeasure (header);
                    track->insertMeasure (track->getNumMeasures(), measure);

                    for (int b = 0; b < 8; ++b)
                    {
                        auto beat = factory->createBeat();
                        beat->setStart (header->getStart() + 480 * b);
                        beat->setDuration (pvl::Duration (8));

                        for (int s = 1; s <= 2; ++s)
                        {
                            auto note = factory->createNote();
                            note->setString (s + b % 3);
                            note->setFret ((b + s + t) % 12);
                            note->setTied (b == 7);
                            note->getEffect().setHammer (b == 2);
                            note->getEffect().setPalmMute (b == 5);
                            beat->getVoice()->addNote (note);
                        }

                        measure->addBeat (beat);
                    }
                }
            }

            pvl::GP5OutputStream writer;
            pvl::SongWriterHandle handle;
            handle.songManager = manager;
            auto stream = std::make_shared<juce::MemoryOutputStream>();
            writer.attach (handle, stream);
            writer.write (song);
            writer.finish();
            return stream->getMemoryBlock();
        }
    };

    Files& files()
    {
        static Files f;
        return f;
    }

    void BM_ReadGp5 (benchmark::State& state)
    {
        const auto& bytes = files().get ((int) state.range (0));
        pvl::GP5InputStream reader;

        for (auto _ : state)
        {
            pvl::SongReadHandle handle;
            handle.songManager = files().manager;
            reader.attach (handle, {}, std::make_shared<juce::MemoryInputStream> (bytes, false));

            if (! reader.canRead())
                state.SkipWithError ("not accepted");

            auto song = reader.read();
            benchmark::DoNotOptimize (song);
            reader.finish();
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.getSize());
        state.counters["file_kB"] = (double) bytes.getSize() / 1024.0;
    }

    void BM_FloorReadByte (benchmark::State& state)
    {
        const auto& bytes = files().get ((int) state.range (0));

        for (auto _ : state)
        {
            juce::MemoryInputStream in (bytes, false);
            int sum = 0;

            for (size_t i = 0; i < bytes.getSize(); ++i)
                sum += in.readByte();

            benchmark::DoNotOptimize (sum);
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.getSize());
    }
}

BENCHMARK (BM_FloorReadByte)->Arg (2000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadGp5)->Arg (2000)->Arg (4000)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
