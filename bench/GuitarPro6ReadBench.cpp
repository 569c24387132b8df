// The Guitar Pro 6 import against its peers, in the same run:
// - unpacking a "BCFZ" container of a 5 MB score document against zlib's inflate of the same
//   text (output MB/s): the container's decoder should reach at least 1/3 of zlib's rate;
// - reading a whole .gpx of 20 000 notes against a bare juce::XmlDocument parse of its document:
//   within 3 times the parse; 40 000 notes should take at most 2.2 times as long as 20 000.
// The containers come from the tests' own builders (there is no free writer of the format).

#include "tests/formats/GPXTestSupport.h"

#include <benchmark/benchmark.h>
#include <map>
#include <zlib.h>

namespace
{
    using pvl::test::GpifWriter;

    /** A guitar and a bass in 4/4, eight eighths a bar, a note a beat with string, fret and a
        few of the common properties; notes split evenly between the two tracks. */
    juce::String makeDocument (int numNotes)
    {
        GpifWriter w;
        w.track (0, "Guitar", "40 45 50 55 59 64", 27, 0, 1);
        w.track (1, "Bass", "28 33 38 43", 34, 2, 3);
        w.tempo (0, 120, 2);
        w.rhythm (0, "Eighth");

        const int notesPerBar = 8;
        const int numBars = (numNotes / 2 + notesPerBar - 1) / notesPerBar;
        int nextNote = 0;

        for (int m = 0; m < numBars; ++m)
        {
            juce::String barIds;

            for (int t = 0; t < 2; ++t)
            {
                const int bar = m * 2 + t;
                juce::StringArray beatIds;

                for (int b = 0; b < notesPerBar; ++b)
                {
                    const int id = nextNote++;
                    beatIds.add (juce::String (id));
                    w.beat (id, 0, juce::String (id), b == 0 ? "<Dynamic>MF</Dynamic>" : "");
                    w.note (id, GpifWriter::stringFret ((id * 7) % (t == 0 ? 6 : 4), (id * 5) % 13)
                                  + (id % 5 == 0 ? GpifWriter::enabled ("PalmMuted") : juce::String()),
                            id % 3 == 0 ? "<Accent>8</Accent>" : "");
                }

                w.voice (bar, beatIds.joinIntoString (" "));
                w.bar (bar, juce::String (bar) + " -1 -1 -1");
                barIds << (t == 0 ? "" : " ") << bar;
            }

            w.masterBar (barIds, m == 0 ? "4/4" : "");
        }

        return w.text();
    }

    /** A document of at least the given size: as many notes as it takes. */
    juce::String makeDocumentOfSize (size_t bytes)
    {
        int notes = 4000;
        auto text = makeDocument (notes);

        while ((size_t) text.getNumBytesAsUTF8() < bytes)
        {
            notes = (int) ((double) notes * (double) bytes / (double) text.getNumBytesAsUTF8()) + 16;
            text = makeDocument (notes);
        }

        return text;
    }

    struct Inputs
    {
        juce::String largeText;                 // about 5 MB
        juce::MemoryBlock largePacked, largeDeflated;
        std::map<int, std::pair<juce::String, juce::MemoryBlock>> byNotes;

        Inputs()
        {
            largeText = makeDocumentOfSize (5 * 1024 * 1024);
            largePacked = pvl::test::encodeBcfz (pvl::test::bcfsOf (largeText));

            uLongf size = compressBound ((uLong) largeText.getNumBytesAsUTF8());
            largeDeflated.setSize (size);
            compress2 (static_cast<Bytef*> (largeDeflated.getData()), &size,
                       reinterpret_cast<const Bytef*> (largeText.toRawUTF8()), (uLong) largeText.getNumBytesAsUTF8(), Z_DEFAULT_COMPRESSION);
            largeDeflated.setSize (size);
        }

        const std::pair<juce::String, juce::MemoryBlock>& withNotes (int notes)
        {
            auto& entry = byNotes[notes];

            if (entry.second.isEmpty())
            {
                entry.first = makeDocument (notes);
                entry.second = pvl::test::encodeBcfz (pvl::test::bcfsOf (entry.first));
            }

            return entry;
        }
    };

    Inputs& inputs()
    {
        static Inputs instance;
        return instance;
    }

    //==============================================================================
    void BM_UnpackBcfz (benchmark::State& state)
    {
        const auto& packed = inputs().largePacked;
        juce::int64 unpacked = 0;

        for (auto _ : state)
        {
            pvl::GPXFileSystem fs (std::make_shared<juce::MemoryInputStream> (packed, false));

            if (! fs.load() || fs.getEntries().size() != 2)
                state.SkipWithError ("not loaded");

            unpacked = 0;

            for (const auto& entry : fs.getEntries())
                unpacked += (juce::int64) entry->data.getSize();
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) unpacked);
        state.counters["text_MB"] = (double) inputs().largeText.getNumBytesAsUTF8() / 1.0e6;
        state.counters["packed_MB"] = (double) packed.getSize() / 1.0e6;
    }

    void BM_InflateZlib (benchmark::State& state)
    {
        const auto& deflated = inputs().largeDeflated;
        const auto size = inputs().largeText.getNumBytesAsUTF8();
        std::vector<Bytef> out (size);

        for (auto _ : state)
        {
            uLongf outSize = (uLongf) out.size();

            if (uncompress (out.data(), &outSize, static_cast<const Bytef*> (deflated.getData()), (uLong) deflated.getSize()) != Z_OK
                 || outSize != size)
                state.SkipWithError ("not inflated");

            benchmark::DoNotOptimize (out.data());
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) size);
    }

    //==============================================================================
    void BM_ReadGpx (benchmark::State& state)
    {
        const auto& bytes = inputs().withNotes ((int) state.range (0)).second;
        pvl::test::GpFixture fx;

        for (auto _ : state)
        {
            auto song = pvl::test::readGpx (fx, bytes);
            benchmark::DoNotOptimize (song);
        }

        state.counters["file_kB"] = (double) bytes.getSize() / 1024.0;
    }

    void BM_ParseXml (benchmark::State& state)
    {
        const auto& text = inputs().withNotes ((int) state.range (0)).first;

        for (auto _ : state)
        {
            auto xml = juce::XmlDocument::parse (text);

            if (xml == nullptr)
                state.SkipWithError ("not parsed");

            benchmark::DoNotOptimize (xml);
        }

        state.counters["text_kB"] = (double) text.getNumBytesAsUTF8() / 1024.0;
    }
}

BENCHMARK (BM_InflateZlib)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_UnpackBcfz)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ParseXml)->Arg (20000)->Arg (40000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadGpx)->Arg (20000)->Arg (40000)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
