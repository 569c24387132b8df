#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

namespace cmn::ConvolverOps
{
    /** The smallest power of two not below n (1 for n = 0). */
    constexpr std::uint64_t nextPowerOfTwo (std::uint64_t n) noexcept
    {
        std::uint64_t p = 1;

        while (p < n)
            p <<= 1;

        return p;
    }

    /** out[i] = a[i] + b[i]. */
    inline void sum (const float* __restrict a, const float* __restrict b, float* __restrict out, std::uint64_t n) noexcept
    {
        for (std::uint64_t i = 0; i < n; ++i)
            out[i] = a[i] + b[i];
    }

    /** out[i] = (a[i] + b[i]) * g, g taking the ramp's next value for every sample. */
    inline void sumWithGain (const float* a, const float* b, float* out, std::uint64_t n,
                             juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& gain) noexcept
    {
        for (std::uint64_t i = 0; i < n; ++i)
            out[i] = (a[i] + b[i]) * gain.getNextValue();
    }

    /** out[i] = (a[i] + b[i]) * g with a fixed gain. */
    inline void sumWithGain (const float* __restrict a, const float* __restrict b, float* __restrict out,
                             std::uint64_t n, float g) noexcept
    {
        for (std::uint64_t i = 0; i < n; ++i)
            out[i] = (a[i] + b[i]) * g;
    }

    /** Complex multiply-accumulate of split spectra: acc += x * h, bin by bin. */
    inline void complexMultiplyAccumulate (float* __restrict accRe, float* __restrict accIm,
                                           const float* __restrict xRe, const float* __restrict xIm,
                                           const float* __restrict hRe, const float* __restrict hIm,
                                           std::uint64_t numBins) noexcept
    {
        for (std::uint64_t i = 0; i < numBins; ++i)
        {
            accRe[i] += xRe[i] * hRe[i] - xIm[i] * hIm[i];
            accIm[i] += xIm[i] * hRe[i] + xRe[i] * hIm[i];
        }
    }
}
