#include "dsp/ChorusDelayLine.h"

#include <algorithm>
#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr float initialSmoothingSeconds = 0.15f;
        constexpr float clearedSmoothingSeconds = 0.25f;

        void push (float* newestFirst, float v) noexcept
        {
            newestFirst[3] = newestFirst[2];
            newestFirst[2] = newestFirst[1];
            newestFirst[1] = newestFirst[0];
            newestFirst[0] = v;
        }
    }

    ChorusDelayLine::ChorusDelayLine (float sr, float maxSeconds)
        : sampleRate (sr), maxDelaySamples (sr * maxSeconds)
    {
        length = std::max (1, static_cast<int> (std::nearbyint (sr)) * static_cast<int> (std::ceil (maxSeconds)));
        buffer.assign (static_cast<size_t> (length), 0.0f);
        // The read position k + writePos must stay inside one turn of the memory.
        maxDelaySamples = std::min (maxDelaySamples, static_cast<float> (length));

        setSmoothingTime (initialSmoothingSeconds);
        dry = wet = 0.5f;
        clear();
    }

    ChorusDelayLine::~ChorusDelayLine() = default;

    void ChorusDelayLine::setMix (float x) noexcept
    {
        dry = std::abs (x);
        wet = x < 0.0f ? -(1.0f - std::abs (x)) : 1.0f - std::abs (x);
    }

    void ChorusDelayLine::setSmoothingTime (float seconds) noexcept
    {
        const float period = 1.0f / sampleRate;
        smoothCoeff = period / (period + seconds);
        smoothKeep = 1.0f - smoothCoeff;
    }

    void ChorusDelayLine::clear() noexcept
    {
        writePos = 0;
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        std::fill (std::begin (readHistory), std::end (readHistory), 0.0f);
        std::fill (std::begin (inputHistory), std::end (inputHistory), 0.0f);
        std::fill (std::begin (fractionHistory), std::end (fractionHistory), 0.0f);
        smoothedDelay = 0.0f;
        delaySamples = 0.0f;
        setSmoothingTime (clearedSmoothingSeconds);
    }

    float ChorusDelayLine::lagrange (const float* y, float t) noexcept
    {
        const float c1 = -y[0] / 3.0f - y[1] / 2.0f + y[2] - y[3] / 6.0f;
        const float c2 = y[0] / 2.0f - y[1] + y[2] / 2.0f;
        const float c3 = (y[3] - y[0]) / 6.0f + (y[1] - y[2]) / 2.0f;
        return ((c3 * t + c2) * t + c1) * t + y[1];
    }

    float ChorusDelayLine::process (float x, float delaySeconds) noexcept
    {
        smoothedDelay = smoothKeep * smoothedDelay + smoothCoeff * delaySeconds;
        delaySamples = juce::jlimit (0.0f, maxDelaySamples, smoothedDelay * sampleRate + 1.0f);

        if (! (delaySamples >= 0.0f)) // a NaN delay must not become a wild read position
        {
            delaySamples = 0.0f;
            smoothedDelay = 0.0f;
        }

        const int k = static_cast<int> (std::floor (delaySamples));
        const float frac = delaySamples - static_cast<float> (k);

        buffer[static_cast<size_t> (writePos)] = x;

        if (--writePos < 0)
            writePos = length - 1;

        push (readHistory, buffer[static_cast<size_t> ((k + writePos) % length)]);
        push (inputHistory, x);
        push (fractionHistory, frac);

        const float wetValue = lagrange (readHistory, (fractionHistory[1] + fractionHistory[2]) * 0.5f);
        const float dryValue = lagrange (inputHistory, 0.5f);
        return wet * wetValue + dry * dryValue;
    }
}
