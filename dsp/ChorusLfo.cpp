#include "dsp/ChorusLfo.h"

#include "dsp/FastSine.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace cmn
{
    namespace
    {
        constexpr float twoPi = 6.283185f;
        constexpr float quarterTurn = 1.5707964f;
        constexpr float maxIncrement = 0.5f;
        constexpr float maxAttractorDt = 0.02f;
        constexpr float pulseScale = 0.8888889f;

        std::atomic<std::uint32_t> randomState { 0x2545f491u };

        float fractionalPart (float v) noexcept { return v - std::floor (v); }
    }

    float ChorusLfo::nextRandom() noexcept
    {
        std::uint32_t current = randomState.load (std::memory_order_relaxed), next;

        do
        {
            next = current * 1103515245u + 12345u;
        }
        while (! randomState.compare_exchange_weak (current, next, std::memory_order_relaxed));

        return static_cast<float> ((next >> 16) & 0x7fffu) * (1.0f / 32768.0f);
    }

    ChorusLfo::ChorusLfo (float sr, int size)
        : sampleRate (sr), blockSize (size), blockTime (sr > 0.0f ? static_cast<float> (size) / sr : 0.0f)
    {
        recompute();
        ampStartLeft = newAmplitude();
        ampEndLeft = newAmplitude();
        ampStartRight = newAmplitude();
        ampEndRight = newAmplitude();
    }

    ChorusLfo::~ChorusLfo() = default;

    void ChorusLfo::setRate (int v)             { rate = v; recompute(); }
    void ChorusLfo::setRandomness (int v)       { randomness = v; recompute(); }
    void ChorusLfo::setShape (int v)            { shape = v; recompute(); }
    void ChorusLfo::setStereoPhase (int v)      { stereoPhase = v; recompute(); }

    float ChorusLfo::newAmplitude() const noexcept
    {
        return randomAmount * nextRandom() + (1.0f - randomAmount);
    }

    void ChorusLfo::recompute()
    {
        const float perBlock = sampleRate > 0.0f ? static_cast<float> (blockSize) * static_cast<float> (rate) / (sampleRate * 60.0f) : 0.0f;
        increment = std::min (perBlock, maxIncrement);
        randomAmount = juce::jlimit (0.0f, 1.0f, static_cast<float> (randomness) / 127.0f);

        if (shape > numShapes - 1)
            shape = 0;

        phaseRight = fractionalPart (static_cast<float> (stereoPhase - 64) / 127.0f + phaseLeft + 1.0f);
        dt = std::min (increment * dtScale, maxAttractorDt);

        sigma = (nextRandom() - 0.5f) * 8.0f + 10.0f;
        rho = (nextRandom() - 0.5f) * 12.0f + 28.0f;
        beta = nextRandom() * 3.0f + 1.25f;
        x = 0.1f + 0.1f * nextRandom();
        y = 0.0f;
        z = 0.2f;

        walkStep = blockTime * 4.0f;
        walkSmoothCoeff = rate > 0 ? blockTime / (6.0f / static_cast<float> (rate) + blockTime) : 0.0f;
        walkSmoothKeep = 1.0f - walkSmoothCoeff;
    }

    void ChorusLfo::attractorStep() noexcept
    {
        const float nx = x + sigma * dt * (y - x);
        const float ny = y + dt * (x * (rho - z) - y);
        const float nz = z + dt * (x * y - beta * z);
        x = nx;
        y = ny;
        z = nz;
    }

    float ChorusLfo::randomWalk (float p) noexcept
    {
        if (std::fmod (p, 0.5f) <= 2.0f * increment)
        {
            walkPreviousTarget = walkTarget;
            walkTarget = nextRandom();
        }

        walk += walkPreviousTarget > walk ? walkStep : -walkStep;
        walkSmooth = walkSmoothCoeff * walk + walkSmoothKeep * walkSmooth;
        return 2.0f * walkSmooth - 1.0f;
    }

    float ChorusLfo::shapeValue (float p)
    {
        const float w = twoPi * p;

        switch (shape)
        {
            case 1:
                if (p <= 0.25f)     return 4.0f * p;
                if (p < 0.75f)      return 2.0f - 4.0f * p;
                return 4.0f * p - 4.0f;

            case 2:                 return 2.0f * p - 1.0f;
            case 3:                 return 1.0f - 2.0f * p;

            case 4:
            {
                const float q = 2.0f * p - 1.0f;
                const float denominator = 0.33f * fastSine (q);
                return denominator != 0.0f ? fastSine (fastSine (twoPi * q) * q / denominator) : 0.0f;
            }

            case 5:                 return fastSine (fastSine (2.0f * w) + w);
            case 6:                 return fastSine (fastSine (w) + w);

            case 7:
            {
                attractorStep();
                const float m = juce::jlimit (0.0f, 1.0f, std::sqrt (x * x + y * y + z * z) * attractorScale - 0.25f);
                return 2.0f * m - 1.0f;
            }

            case 8:
                for (int i = 0; i < 4; ++i)
                    attractorStep();
                return 0.0f;

            case 9:                 return randomWalk (p);

            case 10:
            case 11:
            {
                float h;
                if (p <= 0.5f)          h = -fastSine (w);
                else if (p < 0.75f)     h = (p - 0.5f) * 6.0f;
                else                    h = 1.5f - (p - 0.75f) * 6.0f;

                const float v = (h - 0.25f) * pulseScale;
                return shape == 11 ? -v : v;
            }

            case 0:
            default:                return fastSine (w + quarterTurn);
        }
    }

    void ChorusLfo::tick (float& left, float& right)
    {
        float vL = shapeValue (phaseLeft) * ((ampEndLeft - ampStartLeft) * phaseLeft + ampStartLeft);
        phaseLeft += increment;

        if (phaseLeft > 1.0f)
        {
            ampStartLeft = ampEndLeft;
            phaseLeft -= 1.0f;
            ampEndLeft = newAmplitude();
        }

        if (shape == 8)
            vL = attractorScale * x;

        left = (vL + 1.0f) / 2.0f;

        const float rawRight = shape == 8 ? attractorScale * y : shapeValue (phaseRight);
        const float vR = rawRight * ((ampEndRight - ampStartRight) * phaseRight + ampStartRight);
        phaseRight += increment;

        if (phaseRight > 1.0f)
        {
            ampStartRight = ampEndRight;
            phaseRight -= 1.0f;
            ampEndRight = newAmplitude();
        }

        right = (vR + 1.0f) / 2.0f;
    }
}
