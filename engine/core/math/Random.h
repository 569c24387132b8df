#pragma once

#include <cstdint>

namespace kvn
{
    /** The engine's small reproducible pseudo-random generator: a 32-bit linear congruential
        sequence and three range functions. Two generators with the same seed give the same
        sequence through any mix of the range functions. Not locked: one thread draws at a time.
    */
    class Random
    {
    public:
        /** Seeds from the calendar time in seconds. */
        Random();

        /** Starts from seed unchanged (0 stays 0). */
        explicit Random (int seed) noexcept : seed ((std::uint32_t) seed) {}

        ~Random() = default;

        void setSeed (int newSeed) noexcept     { seed = (std::uint32_t) newSeed; }
        int getSeed() const noexcept            { return (int) seed; }

        /** An integer in [start, end); start without drawing when the range is 1 or less. */
        int getInt (int start, int end) noexcept;

        /** A float in [start, end). */
        float getFloat (float start, float end) noexcept;

        /** A double in [start, end]. */
        double getDouble (double start, double end) noexcept;

    private:
        std::uint32_t draw() noexcept;

        std::uint32_t seed;
    };
}
