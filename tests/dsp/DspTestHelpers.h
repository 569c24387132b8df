#pragma once

// Signal helpers shared by the DSP tests: sine responses, exact-silence checks and timing.

#include "DspTestUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace pvl::test::dsp
{
    constexpr double pi = 3.14159265358979323846;

    /** Processes a block of samples in place. */
    using BlockProcessor = std::function<void (float* samples, int numSamples)>;

    /** |H(e^jw)| of one section whose feedback coefficients are stored with the sign that is
        added: y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2. */
    inline double sectionMagnitude (double b0, double b1, double b2, double a1, double a2, double w)
    {
        const std::complex<double> z1 = std::polar (1.0, -w), z2 = z1 * z1;
        return std::abs ((b0 + b1 * z1 + b2 * z2) / (1.0 - a1 * z1 - a2 * z2));
    }

    /** The textbook (RBJ cookbook) magnitude of a second-order filter written with its a0. */
    inline double cookbookMagnitude (const double b[3], const double a[3], double w)
    {
        const std::complex<double> z1 = std::polar (1.0, -w), z2 = z1 * z1;
        return std::abs ((b[0] + b[1] * z1 + b[2] * z2) / (a[0] + a[1] * z1 + a[2] * z2));
    }

    /** Steady-state gain of a processor for a sine: runs `seconds` of a sine of the given
        amplitude in blocks, then fits a sine and a cosine to the last half. */
    inline double measureSineGain (const BlockProcessor& process, double frequency, double sampleRate,
                                   double amplitude = 0.25, double seconds = 1.0, int blockSize = 256)
    {
        const int total = static_cast<int> (seconds * sampleRate);
        std::vector<float> signal (static_cast<size_t> (total));

        for (int i = 0; i < total; ++i)
            signal[(size_t) i] = static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * i / sampleRate));

        for (int start = 0; start < total; start += blockSize)
            process (signal.data() + start, std::min (blockSize, total - start));

        double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;

        for (int i = total / 2; i < total; ++i)
        {
            const double s = std::sin (2.0 * pi * frequency * i / sampleRate);
            const double c = std::cos (2.0 * pi * frequency * i / sampleRate);
            const double y = signal[(size_t) i];
            ss += s * s; sc += s * c; cc += c * c; ys += y * s; yc += y * c;
        }

        const double det = ss * cc - sc * sc;
        const double a = (ys * cc - yc * sc) / det;
        const double b = (yc * ss - ys * sc) / det;
        return std::sqrt (a * a + b * b) / amplitude;
    }

    /** Uniform noise in -amplitude..amplitude from a fixed seed. */
    inline std::vector<float> makeNoise (int numSamples, float amplitude = 0.5f, unsigned seed = 1234)
    {
        return dsptest::makeNoise ((std::size_t) numSamples, seed, amplitude);
    }

    /** Runs blocks of silence until the output is exact zeros and stays so for a further
        second; answers the number of silent samples before the zeros began, or -1 when that did
        not happen within maxSamples. */
    inline long samplesUntilExactSilence (const BlockProcessor& process, long maxSamples, int blockSize = 256,
                                          long confirmSamples = 48000)
    {
        std::vector<float> block ((size_t) blockSize);
        long zeroSince = -1;

        for (long done = 0; done < maxSamples + confirmSamples; done += blockSize)
        {
            std::fill (block.begin(), block.end(), 0.0f);
            process (block.data(), blockSize);

            if (std::all_of (block.begin(), block.end(), [] (float v) { return v == 0.0f; }))
            {
                if (zeroSince < 0)
                    zeroSince = done;

                if (done + blockSize - zeroSince >= confirmSamples)
                    return zeroSince;
            }
            else
            {
                zeroSince = -1;

                if (done >= maxSamples)
                    return -1;
            }
        }

        return -1;
    }

    /** True when every sample is a normal number or exactly zero. */
    inline bool hasNoSubnormals (const float* samples, int n)
    {
        for (int i = 0; i < n; ++i)
            if (std::fpclassify (samples[i]) == FP_SUBNORMAL)
                return false;

        return true;
    }

    /** Wall time of a call, in seconds. */
    inline double timeOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    /** Feeds a second of noise, then silence: reports whether the output reaches exact zeros
        (and stays there), any subnormal output, and the cost of a block of the silent tail
        against a block of signal (medians, so that a scheduling hiccup does not count; subnormal
        arithmetic costs 10 to 100 times more). */
    struct DecayReport
    {
        long samplesToSilence = -1;
        double silenceToSignalTimeRatio = 0;
        bool subnormalOutput = false;
    };

    inline DecayReport checkDecayToSilence (const BlockProcessor& process, long maxSamples,
                                            int blockSize = 256, int signalSamples = 48000)
    {
        DecayReport report;
        auto noise = makeNoise (signalSamples);
        std::vector<float> silence ((size_t) signalSamples, 0.0f);

        auto timeBlocks = [&] (std::vector<float>& signal)
        {
            std::vector<double> times;
            for (int start = 0; start < signalSamples; start += blockSize)
                times.push_back (timeOf ([&] { process (signal.data() + start, std::min (blockSize, signalSamples - start)); }));
            std::nth_element (times.begin(), times.begin() + (long) times.size() / 2, times.end());
            return times[times.size() / 2];
        };

        const double signalTime = timeBlocks (noise);
        const double silenceTime = timeBlocks (silence);   // the ramp-down, where subnormals would appear

        report.silenceToSignalTimeRatio = silenceTime / std::max (signalTime, 1.0e-9);
        report.subnormalOutput = ! hasNoSubnormals (silence.data(), signalSamples);
        const long tail = samplesUntilExactSilence (process, maxSamples, blockSize);
        report.samplesToSilence = tail < 0 ? -1 : tail + signalSamples;
        return report;
    }
}
