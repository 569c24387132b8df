#include "dsp/FilterSection.h"

#include "dsp/Denormals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace cmn
{
    namespace
    {
        constexpr float minimumFrequency = 0.1f;    // Hz
        constexpr int limitBelowNyquist = 500;      // Hz kept free below half the sample rate
        constexpr double twoPi = 6.283185;
        constexpr int maxOrderOnChange = 4;

        // Guards for the coefficient formulas, which divide by q and by the shelf or peak gain:
        // a q or gain of 0 would give infinite or NaN coefficients.
        constexpr double minimumDesignQ = 1.0e-3;
        constexpr double minimumDesignGain = 1.0e-6;

        struct Coefficients
        {
            float b0, b1, b2, a1, a2;
        };

        Coefficients currentOf (const FilterSection& s) noexcept       { return { s.b0, s.b1, s.b2, s.a1, s.a2 }; }
        Coefficients previousOf (const FilterSection& s) noexcept      { return { s.previousB0, s.previousB1, s.previousB2, s.previousA1, s.previousA2 }; }

        int limitOf (const FilterSection& s) noexcept
        {
            return static_cast<int> (s.sampleRateInt >> 1) - limitBelowNyquist;
        }

        // A second-order state is dropped only when both of its outputs are tiny. Flushing each
        // value on its own would clip a slow oscillation near every zero crossing and so feed it
        // energy: a low resonant section would then ring for ever at about floor / w.
        inline void flushResonatorState (float& y, float& y1) noexcept
        {
            if (std::abs (y) < denormalFloor && std::abs (y1) < denormalFloor)
                y = y1 = 0.0f;
        }

        // One sample through every section of the cascade. The stored outputs are flushed, so
        // a cascade fed silence reaches exact zero rather than subnormal numbers.
        inline float runSample (const Coefficients& c, int kind, int sections,
                                float (*xh)[2], float (*yh)[2], float x) noexcept
        {
            if (kind == 1)
            {
                for (int s = 0; s < sections; ++s)
                {
                    const float y = flushToZero (c.b0 * x + c.b1 * xh[s][0] + c.a1 * yh[s][0]);
                    xh[s][0] = x;
                    yh[s][0] = y;
                    x = y;
                }
            }
            else
            {
                for (int s = 0; s < sections; ++s)
                {
                    float y = c.b0 * x + c.b1 * xh[s][0] + c.b2 * xh[s][1] + c.a1 * yh[s][0] + c.a2 * yh[s][1];
                    float y1 = yh[s][0];
                    flushResonatorState (y, y1);
                    xh[s][1] = xh[s][0];
                    xh[s][0] = x;
                    yh[s][1] = y1;
                    yh[s][0] = y;
                    x = y;
                }
            }

            return x;
        }

        void runBlock (const Coefficients& c, int kind, int sections,
                       float (*xh)[2], float (*yh)[2], float* samples, int n) noexcept
        {
            for (int s = 0; s < sections; ++s)
            {
                float x1 = xh[s][0], x2 = xh[s][1], y1 = yh[s][0], y2 = yh[s][1];

                if (kind == 1)
                {
                    for (int i = 0; i < n; ++i)
                    {
                        const float x = samples[i];
                        const float y = flushToZero (c.b0 * x + c.b1 * x1 + c.a1 * y1);
                        x1 = x;
                        y1 = y;
                        samples[i] = y;
                    }
                }
                else
                {
                    for (int i = 0; i < n; ++i)
                    {
                        const float x = samples[i];
                        float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 + c.a1 * y1 + c.a2 * y2;
                        flushResonatorState (y, y1);
                        x2 = x1;
                        x1 = x;
                        y2 = y1;
                        y1 = y;
                        samples[i] = y;
                    }
                }

                xh[s][0] = x1; xh[s][1] = x2; yh[s][0] = y1; yh[s][1] = y2;
            }
        }

        void startCrossfade (FilterSection& s) noexcept
        {
            s.previousB0 = s.b0; s.previousB1 = s.b1; s.previousB2 = s.b2;
            s.previousA1 = s.a1; s.previousA2 = s.a2;
            std::memcpy (s.previousXHistory, s.xHistory, sizeof (s.xHistory));
            std::memcpy (s.previousYHistory, s.yHistory, sizeof (s.yHistory));
            s.sampleFadePosition = 0;

            if (s.suppressNextCrossfade == 0)
                s.crossfadePending = 1;
        }
    }

    //==============================================================================
    void initFilterSection (FilterSection& s, float sampleRate, int type, float frequency, float q, std::uint8_t order)
    {
        s.sampleRate = sampleRate;
        s.sampleRateInt = static_cast<unsigned int> (std::nearbyint (std::max (0.0f, sampleRate)));
        s.order = std::min<int> (order, FilterSection::maxSections - 1);

        s.b0 = s.b1 = s.b2 = s.a1 = s.a2 = 0.0f;
        s.previousB0 = s.previousB1 = s.previousB2 = s.previousA1 = s.previousA2 = 0.0f;
        s.frequency = frequency;
        s.q = q;
        s.type = type;
        s.gain = 1.0f;

        resetFilterSection (s);

        s.q = q;
        s.suppressNextCrossfade = 0;
        s.aboveLimit = 0;
        s.previousAboveLimit = 0;
        updateFilterFrequency (s, frequency);
        s.suppressNextCrossfade = 1;
    }

    void updateFilterFrequency (FilterSection& s, float f)
    {
        if (f < minimumFrequency)
            f = minimumFrequency;

        float ratio = s.frequency / f;

        if (ratio < 1.0f)
            ratio = ratio > 0.0f ? 1.0f / ratio : std::numeric_limits<float>::infinity();

        s.previousAboveLimit = s.aboveLimit;
        s.aboveLimit = static_cast<double> (f) > static_cast<double> (limitOf (s)) ? 1 : 0;

        if (ratio > 3.0f || s.aboveLimit != s.previousAboveLimit)
            startCrossfade (s);

        s.frequency = f;
        computeFilterCoefficients (s);
        s.suppressNextCrossfade = 0;
    }

    void setFilterQAndFrequency (FilterSection& s, float frequency, float q)
    {
        s.q = q;
        updateFilterFrequency (s, frequency);
    }

    void setFilterType (FilterSection& s, int type)
    {
        s.type = type;
        computeFilterCoefficients (s);
    }

    void setFilterOrder (FilterSection& s, int order)
    {
        s.order = std::clamp (order, 0, maxOrderOnChange);
        resetFilterSection (s);
        computeFilterCoefficients (s);
    }

    void computeFilterCoefficients (FilterSection& s)
    {
        if (s.type < OnePoleLowPass || s.type > HighShelf)
            s.type = OnePoleLowPass;

        const bool above = static_cast<double> (s.frequency) > static_cast<double> (limitOf (s));
        double fe = above ? s.sampleRate * 0.5 - limitBelowNyquist : s.frequency;

        if (fe < minimumFrequency)
            fe = minimumFrequency;

        if (s.q < 0.0f)
            s.q = 0.0f;

        // The cascade as a whole has the requested q and gain: each section gets the n-th root.
        const int n = s.order + 1;
        double qs = s.q, A = s.gain;

        if (s.order > 0)
        {
            if (qs > 1.0)
                qs = std::pow (qs, 1.0 / n);

            A = std::pow (std::max (0.0, A), 1.0 / n);
        }

        qs = std::max (qs, minimumDesignQ);

        const double w = twoPi * fe / s.sampleRate;
        const double sinW = std::sin (w), cosW = std::cos (w);
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

        switch (s.type)
        {
            case OnePoleLowPass:
            {
                const double D = above ? 0.0 : std::exp (-w);
                b0 = 1.0 - D;
                a1 = D;
                break;
            }

            case OnePoleHighPass:
            {
                const double D = above ? 0.0 : std::exp (-w);
                b0 = (1.0 + D) / 2.0;
                b1 = -b0;
                a1 = D;
                break;
            }

            case LowPass:
            {
                if (above) { b0 = 1.0; break; }
                const double alpha = sinW / (2.0 * qs), a0 = 1.0 + alpha;
                b1 = (1.0 - cosW) / a0;
                b0 = b2 = b1 / 2.0;
                a1 = 2.0 * cosW / a0;
                a2 = -(1.0 - alpha) / a0;
                break;
            }

            case HighPass:
            {
                if (above) break;
                const double alpha = sinW / (2.0 * qs), a0 = 1.0 + alpha;
                b1 = -(1.0 + cosW) / a0;
                b0 = b2 = -b1 / 2.0;
                a1 = 2.0 * cosW / a0;
                a2 = -(1.0 - alpha) / a0;
                break;
            }

            case BandPass:
            {
                if (above) break;
                const double alpha = sinW / (2.0 * qs), a0 = 1.0 + alpha, scale = std::sqrt (qs + 1.0);
                b0 = scale * alpha / a0;
                b2 = -b0;
                a1 = 2.0 * cosW / a0;
                a2 = -(1.0 - alpha) / a0;
                break;
            }

            case Notch:
            {
                if (above) { b0 = 1.0; break; }
                const double alpha = sinW / (2.0 * std::sqrt (qs)), a0 = 1.0 + alpha;
                b0 = b2 = 1.0 / a0;
                b1 = -2.0 * cosW / a0;
                a1 = 2.0 * cosW / a0;
                a2 = -(1.0 - alpha) / a0;
                break;
            }

            case Peak:
            {
                if (above) { b0 = 1.0; break; }
                const double g = std::max (A, minimumDesignGain);
                const double alpha = sinW / (2.0 * 3.0 * qs), a0 = 1.0 + alpha / g;
                b0 = (1.0 + alpha * g) / a0;
                b1 = -2.0 * cosW / a0;
                b2 = (1.0 - alpha * g) / a0;
                a1 = 2.0 * cosW / a0;
                a2 = -(1.0 - alpha / g) / a0;
                break;
            }

            case LowShelf:
            {
                if (above) { b0 = A; break; }
                const double g = std::max (A, minimumDesignGain);
                const double t = std::sqrt (g) * sinW / std::sqrt (qs), c = cosW;
                const double a0 = (g + 1) + (g - 1) * c + t;
                b0 = g * ((g + 1) - (g - 1) * c + t) / a0;
                b1 = 2 * g * ((g - 1) - (g + 1) * c) / a0;
                b2 = g * ((g + 1) - (g - 1) * c - t) / a0;
                a1 = 2 * ((g - 1) + (g + 1) * c) / a0;
                a2 = -((g + 1) + (g - 1) * c - t) / a0;
                break;
            }

            case HighShelf:
            default:
            {
                if (above) { b0 = 1.0; break; }
                const double g = std::max (A, minimumDesignGain);
                const double t = std::sqrt (g) * sinW / std::sqrt (qs), c = cosW;
                const double a0 = (g + 1) - (g - 1) * c + t;
                b0 = g * ((g + 1) + (g - 1) * c + t) / a0;
                b1 = -2 * g * ((g - 1) + (g + 1) * c) / a0;
                b2 = g * ((g + 1) + (g - 1) * c - t) / a0;
                a1 = -2 * ((g - 1) - (g + 1) * c) / a0;
                a2 = -((g + 1) - (g - 1) * c - t) / a0;
                break;
            }
        }

        s.b0 = static_cast<float> (b0);
        s.b1 = static_cast<float> (b1);
        s.b2 = static_cast<float> (b2);
        s.a1 = static_cast<float> (a1);
        s.a2 = static_cast<float> (a2);

        // Very low corners put a pole pair within a few float steps of z = 1 (the margin is about
        // w^2), where rounding the coefficients can push a pole outside the unit circle. Keep
        // 1 - a1 - a2 positive so that the section stays stable down to the lowest corner.
        while (static_cast<double> (s.a1) + static_cast<double> (s.a2) >= 1.0)
            s.a1 = std::nextafter (s.a1, 0.0f);
        s.sectionKind = s.type <= OnePoleHighPass ? 1 : 2;
    }

    void resetFilterSection (FilterSection& s)
    {
        std::memset (s.xHistory, 0, sizeof (s.xHistory));
        std::memset (s.yHistory, 0, sizeof (s.yHistory));
        std::memset (s.previousXHistory, 0, sizeof (s.previousXHistory));
        std::memset (s.previousYHistory, 0, sizeof (s.previousYHistory));
        s.crossfadePending = 0;
        s.sampleFadePosition = 0;
    }

    float processFilterSample (FilterSection& s, float x)
    {
        const int sections = s.order + 1;

        if (s.crossfadePending == 0)
            return runSample (currentOf (s), s.sectionKind, sections, s.xHistory, s.yHistory, x);

        // No block to fade over: fade over a fixed span of samples, then drop the old filter.
        const float before = runSample (previousOf (s), s.sectionKind, sections, s.previousXHistory, s.previousYHistory, x);
        const float after = runSample (currentOf (s), s.sectionKind, sections, s.xHistory, s.yHistory, x);
        const float w = static_cast<float> (s.sampleFadePosition) / static_cast<float> (FilterSection::sampleFadeLength);

        if (++s.sampleFadePosition >= FilterSection::sampleFadeLength)
        {
            s.crossfadePending = 0;
            s.sampleFadePosition = 0;
        }

        return (1.0f - w) * before + w * after;
    }

    void processFilterBlock (FilterSection& s, float* samples, int n)
    {
        if (n <= 0)
            return;

        const int sections = s.order + 1;
        const auto current = currentOf (s);

        if (s.crossfadePending == 0)
        {
            runBlock (current, s.sectionKind, sections, s.xHistory, s.yHistory, samples, n);
            return;
        }

        // The fade runs over the whole block; the old filter's output is made a chunk at a time
        // in the record's own scratch, so that no block size ever needs memory.
        const auto previous = previousOf (s);
        const float total = static_cast<float> (n);

        for (int start = 0; start < n; start += FilterSection::fadeChunk)
        {
            const int len = std::min (FilterSection::fadeChunk, n - start);
            float* block = samples + start;

            std::memcpy (s.scratch, block, sizeof (float) * static_cast<size_t> (len));
            runBlock (previous, s.sectionKind, sections, s.previousXHistory, s.previousYHistory, s.scratch, len);
            runBlock (current, s.sectionKind, sections, s.xHistory, s.yHistory, block, len);

            for (int i = 0; i < len; ++i)
            {
                const float w = static_cast<float> (start + i) / total;
                block[i] = (1.0f - w) * s.scratch[i] + w * block[i];
            }
        }

        s.crossfadePending = 0;
        s.sampleFadePosition = 0;
    }
}
