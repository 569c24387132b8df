#pragma once

// Shared helpers of the DSP tests: random signals, a direct convolution reference, sine fitting
// and a counter of heap allocations made by the calling thread.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace dsptest
{
    /** Uniform noise in [-amplitude, amplitude). */
    inline std::vector<float> makeNoise (std::size_t n, std::uint32_t seed, float amplitude = 1.0f)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-amplitude, amplitude);
        std::vector<float> v (n);

        for (auto& x : v)
            x = dist (rng);

        return v;
    }

    /** One output sample of the linear convolution x * h, in double precision. */
    inline double convolveAt (const std::vector<float>& x, const std::vector<float>& h, std::size_t t)
    {
        double sum = 0.0;
        const std::size_t last = std::min (t, h.size() - 1);

        for (std::size_t k = 0; k <= last; ++k)
            sum += (double) h[k] * (double) x[t - k];

        return sum;
    }

    /** The first n samples of x * h. */
    inline std::vector<double> convolve (const std::vector<float>& x, const std::vector<float>& h, std::size_t n)
    {
        std::vector<double> y (n);

        for (std::size_t t = 0; t < n; ++t)
            y[t] = convolveAt (x, h, t);

        return y;
    }

    /** The least-squares fit of a sine of known frequency to a signal. */
    struct SineFit
    {
        double amplitude = 0.0;
        double residualRms = 0.0;   // what the sine does not explain
    };

    inline SineFit fitSine (const float* x, std::size_t n, double cyclesPerSample)
    {
        // Normal equations of x ~ a cos + b sin + c.
        double m[3][3] {}, v[3] {};
        const double w = 2.0 * M_PI * cyclesPerSample;

        for (std::size_t i = 0; i < n; ++i)
        {
            const double basis[3] { std::cos (w * (double) i), std::sin (w * (double) i), 1.0 };

            for (int r = 0; r < 3; ++r)
            {
                v[r] += basis[r] * x[i];

                for (int c = 0; c < 3; ++c)
                    m[r][c] += basis[r] * basis[c];
            }
        }

        // Gaussian elimination of the 3 x 3 system.
        for (int p = 0; p < 3; ++p)
        {
            for (int r = p + 1; r < 3; ++r)
            {
                const double f = m[r][p] / m[p][p];

                for (int c = p; c < 3; ++c)
                    m[r][c] -= f * m[p][c];

                v[r] -= f * v[p];
            }
        }

        double coef[3];

        for (int r = 2; r >= 0; --r)
        {
            double s = v[r];

            for (int c = r + 1; c < 3; ++c)
                s -= m[r][c] * coef[c];

            coef[r] = s / m[r][r];
        }

        double residual = 0.0;

        for (std::size_t i = 0; i < n; ++i)
        {
            const double e = x[i] - (coef[0] * std::cos (w * (double) i) + coef[1] * std::sin (w * (double) i) + coef[2]);
            residual += e * e;
        }

        return { std::hypot (coef[0], coef[1]), std::sqrt (residual / (double) n) };
    }

    /** Counts the heap allocations that the calling thread makes while it lives.
        Works in sanitizer builds, where the allocator offers hooks; elsewhere isAvailable() is false. */
    class AllocationCounter
    {
    public:
        AllocationCounter();
        ~AllocationCounter();

        /** Allocations made by this thread since construction. */
        long getCount() const noexcept;

        /** True when allocations can be counted in this build. */
        static bool isAvailable() noexcept;

    private:
        long start;
    };
}
