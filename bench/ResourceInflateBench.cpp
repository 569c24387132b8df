// Inflating an embedded resource (cmn::ResourceTable::load) against zlib's own uncompress on the
// same stored bytes, for a small icon, a large text-like resource and a large table of samples.
// Target: load within 10% of uncompress.

#include <benchmark/benchmark.h>

#include "app/ResourceTable.h"
#include "tools/resgen/ResourceEncoder.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
    using Bytes = cmn::ResourceEncoder::Bytes;

    Bytes makeSvgText (size_t size)
    {
        juce::Random random (1);
        std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">";
        while (text.size() < size)
        {
            text += "<path d=\"M" + std::to_string (random.nextInt (2400) / 100.0) + " "
                  + std::to_string (random.nextInt (2400) / 100.0) + "l" + std::to_string (random.nextInt (500) / 100.0)
                  + " " + std::to_string (random.nextInt (500) / 100.0) + "z\" fill=\"#000000\"/>";
        }
        text.resize (size);
        return Bytes (text.begin(), text.end());
    }

    Bytes makeSampleTable (size_t size)
    {
        Bytes bytes (size);
        auto* samples = reinterpret_cast<float*> (bytes.data());
        for (size_t i = 0; i < size / sizeof (float); ++i)
            samples[i] = (float) std::round (std::sin ((double) i * 0.001) * std::exp (-(double) i * 1e-6) * 32768.0) / 32768.0f;
        return bytes;
    }

    struct Resource
    {
        explicit Resource (Bytes content)
            : original (std::move (content)), stream (cmn::ResourceEncoder::compress (original)),
              row { (int) original.size(), (int) stream.size(), stream.data() },
              table (cmn::ResourceRows { &row, 1 })
        {
        }

        Bytes original, stream;
        cmn::ResourceRow row;
        cmn::ResourceTable table;
    };

    const Resource& getResource (int kind)
    {
        static const Resource icon (makeSvgText (2 * 1024));
        static const Resource text (makeSvgText (1024 * 1024));
        static const Resource samples (makeSampleTable (1024 * 1024));
        return kind == 0 ? icon : kind == 1 ? text : samples;
    }

    void setLabel (benchmark::State& state, const Resource& resource)
    {
        const char* names[] = { "icon 2 KB", "svg text 1 MB", "samples 1 MB" };
        state.SetLabel (std::string (names[state.range (0)]) + ", stored " + std::to_string (resource.stream.size()));
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) resource.original.size());
    }

    void BM_ResourceTableLoad (benchmark::State& state)
    {
        const auto& resource = getResource ((int) state.range (0));
        juce::MemoryBlock block;

        for (auto _ : state)
        {
            if (! resource.table.load (1, block))
                state.SkipWithError ("load failed");
            benchmark::DoNotOptimize (block.getData());
        }

        if (std::memcmp (block.getData(), resource.original.data(), resource.original.size()) != 0)
            state.SkipWithError ("content differs");
        setLabel (state, resource);
    }

    void BM_ZlibUncompress (benchmark::State& state)
    {
        const auto& resource = getResource ((int) state.range (0));
        Bytes content (resource.original.size());

        for (auto _ : state)
        {
            auto length = (uLongf) content.size();
            if (uncompress (content.data(), &length, resource.stream.data(), (uLong) resource.stream.size()) != Z_OK)
                state.SkipWithError ("uncompress failed");
            benchmark::DoNotOptimize (content.data());
        }

        if (content != resource.original)
            state.SkipWithError ("content differs");
        setLabel (state, resource);
    }
}

BENCHMARK (BM_ResourceTableLoad)->DenseRange (0, 2);
BENCHMARK (BM_ZlibUncompress)->DenseRange (0, 2);

BENCHMARK_MAIN();
