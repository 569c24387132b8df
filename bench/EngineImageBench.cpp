// Engine image conversions, mipmaps and resizing on 2048x2048 images against memcpy of the same
// bytes in the same run (the bandwidth floor).
// Targets: conversions within 2x of copying the bytes written; createMipmaps within 8x of
// copying level 0; resize to 1000x1000 within 4x of copying the source.

#include "engine/image/Image.h"

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#if defined (__GLIBC__)
 #include <malloc.h>
#endif

namespace
{
    constexpr int side = 2048;

    kvn::Image makeImage (int format)
    {
        kvn::Image image;
        image.create2D (side, side, format);
        std::mt19937 random (7);
        if (image.isFloatFormat())
        {
            float* f = reinterpret_cast<float*> (image.getData());
            for (std::size_t i = 0; i < image.getSize() / 4; ++i)
                f[i] = (float) (random() % 1000) / 250.0f;
        }
        else
        {
            for (std::size_t i = 0; i < image.getSize(); ++i)
                image.getData()[i] = (unsigned char) random();
        }
        return image;
    }

    /** A fresh destination each time, as the conversions allocate theirs. */
    void copyBytes (benchmark::State& state, std::size_t bytes)
    {
        std::unique_ptr<unsigned char[]> source (new unsigned char[bytes]);
        std::memset (source.get(), 1, bytes);
        for (auto _ : state)
        {
            std::unique_ptr<unsigned char[]> dest (new unsigned char[bytes]);
            std::memcpy (dest.get(), source.get(), bytes);
            benchmark::DoNotOptimize (dest.get());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((std::int64_t) state.iterations() * (std::int64_t) bytes);
    }

    /** Times the operation on a fresh copy of the source each time (the copying is not timed);
        answers the last result. */
    template <typename Operation>
    kvn::Image timeOnCopies (benchmark::State& state, const kvn::Image& source, Operation operation)
    {
        kvn::Image work;
        for (auto _ : state)
        {
            state.PauseTiming();
            work = source;
            state.ResumeTiming();
            operation (work);
            benchmark::DoNotOptimize (work.getData());
        }
        return work;
    }

    void convert (benchmark::State& state, int from, int to)
    {
        const auto work = timeOnCopies (state, makeImage (from), [to] (kvn::Image& image) { image.convertToFormat (to); });
        state.SetBytesProcessed ((std::int64_t) state.iterations() * (std::int64_t) work.getSize());
    }

    void mipmaps (benchmark::State& state, int format)
    {
        const kvn::Image source = makeImage (format);
        timeOnCopies (state, source, [] (kvn::Image& image) { image.createMipmaps(); });
        state.SetBytesProcessed ((std::int64_t) state.iterations() * (std::int64_t) source.getSize());
    }

    void resize (benchmark::State& state, int format)
    {
        const kvn::Image source = makeImage (format);
        timeOnCopies (state, source, [] (kvn::Image& image) { image.resize (1000, 1000); });
        state.SetBytesProcessed ((std::int64_t) state.iterations() * (std::int64_t) source.getSize());
    }

    constexpr std::size_t pixels = (std::size_t) side * side;

    void Convert_RGBA8_to_RGBA16 (benchmark::State& s)     { convert (s, kvn::IMAGE_FORMAT_RGBA8, kvn::IMAGE_FORMAT_RGBA16); }
    void Memcpy_RGBA16_bytes (benchmark::State& s)         { copyBytes (s, pixels * 8); }
    void Convert_RGB8_to_RGBA8 (benchmark::State& s)       { convert (s, kvn::IMAGE_FORMAT_RGB8, kvn::IMAGE_FORMAT_RGBA8); }
    void Memcpy_RGBA8_bytes (benchmark::State& s)          { copyBytes (s, pixels * 4); }
    void Convert_RGBA32F_to_RGBA16F (benchmark::State& s)  { convert (s, kvn::IMAGE_FORMAT_RGBA32F, kvn::IMAGE_FORMAT_RGBA16F); }
    void Memcpy_RGBA16F_bytes (benchmark::State& s)        { copyBytes (s, pixels * 8); }
    void Convert_RGB8_to_R5G6B5 (benchmark::State& s)      { convert (s, kvn::IMAGE_FORMAT_RGB8, kvn::IMAGE_FORMAT_R5G6B5); }
    void Memcpy_R5G6B5_bytes (benchmark::State& s)         { copyBytes (s, pixels * 2); }
    void Mipmaps_RGBA8 (benchmark::State& s)               { mipmaps (s, kvn::IMAGE_FORMAT_RGBA8); }
    void Memcpy_RGBA8_level0 (benchmark::State& s)         { copyBytes (s, pixels * 4); }
    void Mipmaps_RGBA32F (benchmark::State& s)             { mipmaps (s, kvn::IMAGE_FORMAT_RGBA32F); }
    void Memcpy_RGBA32F_level0 (benchmark::State& s)       { copyBytes (s, pixels * 16); }
    void Resize_RGBA8_to_1000 (benchmark::State& s)        { resize (s, kvn::IMAGE_FORMAT_RGBA8); }
    void Memcpy_RGBA8_source (benchmark::State& s)         { copyBytes (s, pixels * 4); }
}

BENCHMARK (Convert_RGBA8_to_RGBA16)->Unit (benchmark::kMillisecond);
BENCHMARK (Memcpy_RGBA16_bytes)->Unit (benchmark::kMillisecond);
BENCHMARK (Convert_RGB8_to_RGBA8)->Unit (benchmark::kMillisecond);
BENCHMARK (Memcpy_RGBA8_bytes)->Unit (benchmark::kMillisecond);
BENCHMARK (Convert_RGBA32F_to_RGBA16F)->Unit (benchmark::kMillisecond);
BENCHMARK (Memcpy_RGBA16F_bytes)->Unit (benchmark::kMillisecond);
BENCHMARK (Convert_RGB8_to_R5G6B5)->Unit (benchmark::kMillisecond);
BENCHMARK (Memcpy_R5G6B5_bytes)->Unit (benchmark::kMillisecond);
BENCHMARK (Mipmaps_RGBA8)->Unit (benchmark::kMillisecond);
BENCHMARK (Memcpy_RGBA8_level0)->Unit (benchmark::kMillisecond);
BENCHMARK (Mipmaps_RGBA32F)->Unit (benchmark::kMillisecond);
BENCHMARK (Memcpy_RGBA32F_level0)->Unit (benchmark::kMillisecond);
BENCHMARK (Resize_RGBA8_to_1000)->Unit (benchmark::kMillisecond);
BENCHMARK (Memcpy_RGBA8_source)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
   #if defined (__GLIBC__)
    // A fixed allocator policy for every case: glibc otherwise moves its mmap threshold with
    // each large free, so that whether a case's buffers come back fresh (and fault page by page)
    // would depend on the cases run before it. Buffers from 32 MB up are always mapped afresh,
    // on both sides of each comparison.
    mallopt (M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt (M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
   #endif
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
