#pragma once

#include <cstdint>

namespace kvn
{
    /** Seeded gradient noise: Perlin's lattice noise in one and three dimensions with the quintic
        fade curve, tileable variants that repeat with a given period, and fractal turbulence.

        The tables depend only on the seed, so a stored seed reproduces the same noise. Evaluation
        only reads the tables and may run on several threads at once; init must not.
    */
    class Noise
    {
    public:
        /** Seeds the tables from the calendar time. */
        Noise();
        ~Noise() = default;

        /** Rebuilds every table from seed (0 counts as 1). */
        void init (int seed) noexcept;

        /** The generator state left after the last table was built (not the seed passed to init). */
        std::uint32_t getSeed() const noexcept     { return seed; }

        //==============================================================================
        float getNoise (float x) const noexcept;
        float getNoise (float x, float y, float z) const noexcept;

        /** Noise that repeats with the period size (non-zero). */
        float getTileableNoise (float x, float size) const noexcept;
        float getTileableNoise (float x, float y, float z, float sizeX, float sizeY, float sizeZ) const noexcept;

        /** The sum of tileable noise at the frequencies frequency, frequency / 2, ... 1, each
            divided by its frequency; 0 for a frequency of 0 or less. */
        float getTurbulence (float x, float size, int frequency) const noexcept;
        float getTurbulence (float x, float y, float z, float sizeX, float sizeY, float sizeZ, int frequency) const noexcept;

    private:
        static constexpr int tableSize = 256;
        static constexpr int tableEntries = tableSize + tableSize + 2;

        std::uint32_t draw() noexcept;
        float drawFloat() noexcept;

        std::uint32_t seed = 1;
        std::int32_t permutation[tableEntries];
        float gradients1[tableEntries];
        float gradients2[tableEntries][2];
        float gradients3[tableEntries][3];
    };
}
