#include "engine/core/math/Random.h"

#include <cstring>
#include <ctime>

namespace kvn
{
    Random::Random() : seed ((std::uint32_t) std::time (nullptr))
    {
    }

    std::uint32_t Random::draw() noexcept
    {
        seed = (seed * 1664525u + 1013904223u) & 0x7fffffffu;
        return seed;
    }

    int Random::getInt (int start, int end) noexcept
    {
        const auto range = (std::int32_t) ((std::uint32_t) end - (std::uint32_t) start);

        if (range <= 1)
            return start;

        std::uint32_t v = draw();

        // Rejection keeps the residues even; a value equal to the limit is still accepted.
        if (range <= 32767)
        {
            const auto limit = (std::uint32_t) ((32767 / range) * range);
            v >>= 16;
            while (v > limit)
                v = draw() >> 16;
        }
        else
        {
            const auto limit = (std::uint32_t) ((2147483647 / range) * range);
            while (v > limit)
                v = draw();
        }

        return (int) ((std::uint32_t) start + v % (std::uint32_t) range);
    }

    float Random::getFloat (float start, float end) noexcept
    {
        const std::uint32_t bits = 0x3f800000u | (draw() & 0x007fffffu);
        float oneToTwo;
        std::memcpy (&oneToTwo, &bits, sizeof (oneToTwo));
        return (end - start) * (oneToTwo - 1.0f) + start;
    }

    double Random::getDouble (double start, double end) noexcept
    {
        return (double) draw() / 2147483647.0 * (end - start) + start;
    }
}
