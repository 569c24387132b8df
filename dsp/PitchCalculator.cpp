#include "dsp/PitchCalculator.h"

#include <algorithm>
#include <cmath>

namespace cmn
{
    namespace
    {
        // Twice the window, so that the autocorrelation up to lagCount does not wrap around.
        constexpr int transformLength = 2 * PitchCalculator::windowSize;

        // The level scale: 20 log10 of the mean square of the Hann-windowed samples scaled by this
        // factor, so a sine of amplitude A reads about 65.5 + 40 log10 (A).
        constexpr float levelScale = 100.0f;
        constexpr float minLevel = -120.0f;
        constexpr float maxLevel = 0.0f;

        // The calculator's own acceptance test.
        constexpr float minFrequency = 20.0f;
        constexpr float maxFrequency = 4000.0f;
        constexpr float minClarity = 0.6f;
        constexpr float minLevelAboveQuietest = 50.0f;
    }

    PitchCalculator::PitchCalculator (float, float rate)
        : sampleRate (rate),
          correlation ((size_t) lagCount, 0.0f),
          peaks ((size_t) lagCount, 0),
          workSignal ((size_t) transformLength, 0.0f),
          spectrumRe ((size_t) transformLength / 2 + 1, 0.0f),
          spectrumIm ((size_t) transformLength / 2 + 1, 0.0f),
          zeroImaginary ((size_t) transformLength / 2 + 1, 0.0f),
          window ((size_t) windowSize)
    {
        fft.init ((std::uint64_t) transformLength);

        for (int i = 0; i < windowSize; ++i)
            window[(size_t) i] = (float) ((1.0 - std::cos (2.0 * juce::MathConstants<double>::pi * i / (windowSize - 1))) * 0.5);
    }

    PitchCalculator::~PitchCalculator() = default;

    bool PitchCalculator::calculate (const float* x, float& frequency, float& level) noexcept
    {
        constexpr int n = windowSize;

        double windowedEnergy = 0.0;

        for (int i = 0; i < n; ++i)
        {
            const double s = (double) x[i] * levelScale * window[(size_t) i];
            windowedEnergy += s * s;
        }

        const double meanSquare = windowedEnergy / n;
        level = meanSquare > 0.0 ? juce::jlimit (minLevel, maxLevel, (float) (20.0 * std::log10 (meanSquare))) : minLevel;
        quietestLevel = std::min (quietestLevel, level);

        // The correlation is taken of the signal itself: the normalisation below accounts for the
        // shrinking overlap exactly, where a window would pull the period short (and low notes sharp).
        std::copy (x, x + n, workSignal.begin());
        std::fill (workSignal.begin() + n, workSignal.end(), 0.0f);
        fft.fft (workSignal.data(), spectrumRe.data(), spectrumIm.data());

        for (size_t k = 0; k < spectrumRe.size(); ++k)
            spectrumRe[k] = spectrumRe[k] * spectrumRe[k] + spectrumIm[k] * spectrumIm[k];

        fft.ifft (spectrumRe.data(), zeroImaginary.data(), workSignal.data(), true);
        const float* r = workSignal.data();

        double overlapEnergy = 2.0 * r[0];

        for (int i = 0; i < lagCount; ++i)
        {
            overlapEnergy -= (double) x[i] * x[i] + (double) x[n - 1 - i] * x[n - 1 - i];
            correlation[(size_t) i] = overlapEnergy > 0.0 ? (float) (2.0 * r[i + 1] / overlapEnergy) : 0.0f;
        }

        const int best = findKeyMaxima();
        const float highest = correlation[(size_t) best];
        const float threshold = (0.9f + 0.1f * (1.0f - highest)) * highest;
        int chosen = 0;

        for (int p = 0; p < numPeaks; ++p)
        {
            if (correlation[(size_t) peaks[(size_t) p]] >= threshold)
            {
                chosen = peaks[(size_t) p];
                break;
            }
        }

        float lag = 1.0f;
        clarity = correlation[0];

        if (chosen > 0)
        {
            const float a = correlation[(size_t) chosen - 1];
            const float b = correlation[(size_t) chosen];
            const float d = correlation[(size_t) chosen + 1];
            const float e = a + d - 2.0f * b;

            if (e != 0.0f)
            {
                lag = (float) chosen + 1.0f + (a - d) / (2.0f * e);
                clarity = b - (a - d) * (a - d) / (8.0f * e);
            }
            else
            {
                lag = (float) chosen + 1.0f;
                clarity = b;
            }
        }

        frequency = sampleRate / lag;
        clarity = juce::jlimit (-1.0f, 1.0f, clarity);

        return frequency >= minFrequency && frequency <= maxFrequency
            && clarity > minClarity
            && level > quietestLevel + minLevelAboveQuietest;
    }

    int PitchCalculator::findKeyMaxima() noexcept
    {
        // The last index serves only as a right neighbour.
        constexpr int last = lagCount - 1;
        const auto& c = correlation;
        numPeaks = 0;

        int j = 0;

        while (j < last && c[(size_t) j] <= 0.0f)
            ++j;

        j = std::max (j, 1);

        if (j >= last)
            return 0;

        int candidate = -1;
        int best = -1;

        auto closeCandidate = [&]
        {
            if (candidate < 0)
                return;

            peaks[(size_t) numPeaks++] = candidate;

            if (best < 0 || c[(size_t) candidate] > c[(size_t) best])
                best = candidate;

            candidate = -1;
        };

        while (j < last)
        {
            if (c[(size_t) j] > c[(size_t) j - 1] && c[(size_t) j] >= c[(size_t) j + 1]
                 && (candidate < 0 || c[(size_t) j] > c[(size_t) candidate]))
                candidate = j;

            ++j;

            if (j < last && c[(size_t) j] <= 0.0f)
            {
                closeCandidate();

                while (j < last && c[(size_t) j] <= 0.0f)
                    ++j;
            }
        }

        closeCandidate();
        return std::max (best, 0);
    }
}
