#include "playback/effects/IREq.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr int minimumScratch = 64;
    }

    IREq::IREq (int newType, float newFrequency, float newQ)
        : type (newType), frequency (newFrequency), q (newQ), scratch (minimumScratch, 0.0f)
    {
    }

    void IREq::prepare (float rate, int blockSize)
    {
        sampleRate = (int) rate;
        scratch.assign ((size_t) std::max (minimumScratch, 2 * blockSize), 0.0f);
        coefficients = previousCoefficients = {};
        history = previousHistory = {};
        crossfadePending = aboveLimit = previousAboveLimit = false;
        suppressNextCrossfade = true;
        computeCoefficients();
    }

    void IREq::setType (int newType)
    {
        if (newType != type)
        {
            type = newType;
            computeCoefficients();
        }
    }

    void IREq::setGainDb (float newGainDb)
    {
        if (std::abs (newGainDb - gainDb) >= 0.00001f)
        {
            gainDb = newGainDb;
            computeCoefficients();
        }
    }

    void IREq::setFrequency (float f)
    {
        f = std::max (f, 0.1f);
        float ratio = frequency / f;

        if (ratio < 1.0f)
            ratio = 1.0f / ratio;

        if (std::abs (frequency - f) < 0.00001f)
            return;

        previousAboveLimit = aboveLimit;
        aboveLimit = f > 0.5f * (float) sampleRate - 500.0f;

        if (ratio > 3.0f || aboveLimit != previousAboveLimit)
        {
            previousCoefficients = coefficients;
            previousHistory = history;

            if (! suppressNextCrossfade)
                crossfadePending = true;
        }

        frequency = f;
        computeCoefficients();
        suppressNextCrossfade = false;
    }

    void IREq::setFrequencyAndQ (float f, float newQ)
    {
        if (std::abs (f - frequency) < 0.00001f && std::abs (newQ - q) < 0.00001f)
            return;

        q = newQ;
        setFrequency (f);
    }

    void IREq::computeCoefficients()
    {
        const float rate = (float) sampleRate;
        const float limit = 0.5f * rate - 500.0f;
        const bool above = frequency > limit;
        const float fe = std::max (std::min (frequency, limit), 0.1f);
        const float qq = std::max (q, 0.0f);
        const double w = 2.0 * juce::MathConstants<double>::pi * (double) fe / (double) rate;
        const double alpha = std::sin (w) / (2.0 * (double) qq);
        const double a0 = 1.0 + alpha;
        const double cw = std::cos (w);
        Coefficients c;

        if (type == cmn::LowPass)
        {
            if (above)
                c.b0 = 1.0;
            else
            {
                c.b0 = c.b2 = (1.0 - cw) / (2.0 * a0);
                c.b1 = (1.0 - cw) / a0;
                c.a1 = 2.0 * cw / a0;
                c.a2 = -(1.0 - alpha) / a0;
            }
        }
        else if (type == cmn::HighPass)
        {
            if (! above)
            {
                c.b0 = c.b2 = (1.0 + cw) / (2.0 * a0);
                c.b1 = -(1.0 + cw) / a0;
                c.a1 = 2.0 * cw / a0;
                c.a2 = -(1.0 - alpha) / a0;
            }
        }
        else
        {
            // The routes use only the two cuts; other types pass the signal unchanged.
            c.b0 = 1.0;
        }

        coefficients = c;
        sectionKind = 2;
    }

    void IREq::run (const Coefficients& c, History& h, float* s, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            const double x = s[i];
            const double y = c.b0 * x + c.b1 * h.x1 + c.b2 * h.x2 + c.a1 * h.y1 + c.a2 * h.y2;
            h.x2 = h.x1;
            h.x1 = x;
            h.y2 = h.y1;
            h.y1 = y;
            s[i] = (float) y;
        }
    }

    void IREq::processPiece (float* samples, int n) noexcept
    {
        const bool fading = crossfadePending;

        if (fading)
        {
            std::copy (samples, samples + n, scratch.begin());
            run (previousCoefficients, previousHistory, scratch.data(), n);
        }

        run (coefficients, history, samples, n);

        if (fading)
        {
            for (int i = 0; i < n; ++i)
            {
                const float t = (float) i / (float) n;
                samples[i] = (1.0f - t) * scratch[(size_t) i] + t * samples[i];
            }

            crossfadePending = false;
        }
    }

    void IREq::process (float* samples, int n) noexcept
    {
        if (sectionKind == 0 || n < 1)
            return;

        // A crossfade spans the whole block when it fits the scratch; a longer block fades over
        // its first piece and runs on with the new filter.
        const int piece = (int) scratch.size();

        for (int done = 0; done < n;)
        {
            const int len = std::min (piece, n - done);
            processPiece (samples + done, len);
            done += len;
        }
    }

    void IREq::reset() noexcept
    {
        history = previousHistory = {};
        crossfadePending = false;
    }
}
