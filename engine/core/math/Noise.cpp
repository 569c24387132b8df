#include "engine/core/math/Noise.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace kvn
{
    namespace
    {
        /** Lattice coordinates are offset so that truncation acts as floor above -4096. */
        constexpr float latticeOffset = 4096.0f;

        struct Lattice
        {
            explicit Lattice (float v) noexcept
            {
                const float t = v + latticeOffset;
                const auto whole = (int) t;
                b0 = whole & 255;
                b1 = (b0 + 1) & 255;
                r0 = t - (float) whole;
                r1 = r0 - 1.0f;
            }

            int b0, b1;
            float r0, r1;
        };

        inline float fade (float t) noexcept                   { return ((6.0f * t - 15.0f) * t + 10.0f) * t * t * t; }
        inline float mix (float t, float a, float b) noexcept  { return a + t * (b - a); }

        /** x wrapped into [0, w). */
        inline float wrap (float x, float w) noexcept
        {
            x = x - std::trunc (x / w) * w;
            return x < 0.0f ? x + w : x;
        }
    }

    Noise::Noise()
    {
        init ((int) (std::uint32_t) std::time (nullptr));
    }

    std::uint32_t Noise::draw() noexcept
    {
        seed = (seed * 1664525u + 1013904223u) & 0x7fffffffu;
        return seed;
    }

    float Noise::drawFloat() noexcept
    {
        return (float) draw() * (1.0f / 2147483648.0f) * 2.0f - 1.0f;
    }

    void Noise::init (int newSeed) noexcept
    {
        seed = newSeed == 0 ? 1u : (std::uint32_t) newSeed;

        for (int i = 0; i < tableSize; ++i)
        {
            permutation[i] = i;
            gradients1[i] = drawFloat();

            const float x2 = drawFloat(), y2 = drawFloat();
            const float l2 = std::sqrt (x2 * x2 + y2 * y2);
            gradients2[i][0] = l2 > 0.0f ? x2 / l2 : 0.0f;
            gradients2[i][1] = l2 > 0.0f ? y2 / l2 : 0.0f;

            const float x3 = drawFloat(), y3 = drawFloat(), z3 = drawFloat();
            const float l3 = std::sqrt (x3 * x3 + y3 * y3 + z3 * z3);
            gradients3[i][0] = l3 > 0.0f ? x3 / l3 : 0.0f;
            gradients3[i][1] = l3 > 0.0f ? y3 / l3 : 0.0f;
            gradients3[i][2] = l3 > 0.0f ? z3 / l3 : 0.0f;
        }

        for (int j = 0; j < tableSize; ++j)
        {
            const int k = (int) ((draw() >> 16) & 255);
            std::swap (permutation[j], permutation[k]);
        }

        // The second half repeats the first, so that two lattice indices added never leave the table.
        for (int i = 0; i < tableSize + 2; ++i)
        {
            permutation[tableSize + i] = permutation[i];
            gradients1[tableSize + i] = gradients1[i];
            gradients2[tableSize + i][0] = gradients2[i][0];
            gradients2[tableSize + i][1] = gradients2[i][1];
            gradients3[tableSize + i][0] = gradients3[i][0];
            gradients3[tableSize + i][1] = gradients3[i][1];
            gradients3[tableSize + i][2] = gradients3[i][2];
        }
    }

    //==============================================================================
    float Noise::getNoise (float x) const noexcept
    {
        const Lattice l (x);
        const float u = l.r0 * gradients1[permutation[l.b0]];
        const float v = l.r1 * gradients1[permutation[l.b1]];
        return mix (fade (l.r0), u, v);
    }

    float Noise::getNoise (float x, float y, float z) const noexcept
    {
        const Lattice lx (x), ly (y), lz (z);
        const int i = permutation[lx.b0], j = permutation[lx.b1];
        const int b00 = permutation[i + ly.b0], b10 = permutation[j + ly.b0];
        const int b01 = permutation[i + ly.b1], b11 = permutation[j + ly.b1];

        const auto g = [this] (int n, float a, float b, float c)
        {
            return gradients3[n][0] * a + gradients3[n][1] * b + gradients3[n][2] * c;
        };

        const float sx = fade (lx.r0), sy = fade (ly.r0), sz = fade (lz.r0);

        float a = mix (sx, g (b00 + lz.b0, lx.r0, ly.r0, lz.r0), g (b10 + lz.b0, lx.r1, ly.r0, lz.r0));
        float b = mix (sx, g (b01 + lz.b0, lx.r0, ly.r1, lz.r0), g (b11 + lz.b0, lx.r1, ly.r1, lz.r0));
        const float c = mix (sy, a, b);

        a = mix (sx, g (b00 + lz.b1, lx.r0, ly.r0, lz.r1), g (b10 + lz.b1, lx.r1, ly.r0, lz.r1));
        b = mix (sx, g (b01 + lz.b1, lx.r0, ly.r1, lz.r1), g (b11 + lz.b1, lx.r1, ly.r1, lz.r1));
        const float d = mix (sy, a, b);

        return mix (sz, c, d);
    }

    float Noise::getTileableNoise (float x, float size) const noexcept
    {
        x = wrap (x, size);
        return (getNoise (x) * (size - x) + getNoise (x - size) * x) / size;
    }

    float Noise::getTileableNoise (float x, float y, float z, float sizeX, float sizeY, float sizeZ) const noexcept
    {
        x = wrap (x, sizeX);
        y = wrap (y, sizeY);
        z = wrap (z, sizeZ);
        const float X = sizeX, Y = sizeY, Z = sizeZ;

        return (getNoise (x, y, z) * (X - x) * (Y - y) * (Z - z)
              + getNoise (x - X, y, z) * x * (Y - y) * (Z - z)
              + getNoise (x, y - Y, z) * (X - x) * y * (Z - z)
              + getNoise (x - X, y - Y, z) * x * y * (Z - z)
              + getNoise (x, y, z - Z) * (X - x) * (Y - y) * z
              + getNoise (x - X, y, z - Z) * x * (Y - y) * z
              + getNoise (x, y - Y, z - Z) * (X - x) * y * z
              + getNoise (x - X, y - Y, z - Z) * x * y * z) / (X * Y * Z);
    }

    float Noise::getTurbulence (float x, float size, int frequency) const noexcept
    {
        float sum = 0.0f;

        for (int f = frequency; f > 0; f /= 2)
        {
            const auto F = (float) f;
            sum += getTileableNoise (F * x, F * size) / F;
        }

        return sum;
    }

    float Noise::getTurbulence (float x, float y, float z, float sizeX, float sizeY, float sizeZ, int frequency) const noexcept
    {
        float sum = 0.0f;

        for (int f = frequency; f > 0; f /= 2)
        {
            const auto F = (float) f;
            sum += getTileableNoise (F * x, F * y, F * z, F * sizeX, F * sizeY, F * sizeZ) / F;
        }

        return sum;
    }
}
