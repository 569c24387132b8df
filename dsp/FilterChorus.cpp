#include "dsp/FilterChorus.h"

#include "dsp/Denormals.h"

#include <algorithm>
#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr float shortDelaySeconds = 0.002f;
        constexpr float delayLineSeconds = 0.08f;
        constexpr float runningSmoothingSeconds = 0.005f;
        constexpr int maxDepthValue = 170;

        constexpr int presets[FilterChorus::numPresets][12] = {
            { 64, 64, 33,   0, 0, 90,  40, 85,  64, 119, 0, 0 },
            { 64, 64, 19,   0, 0, 98,  50, 60,  64,  19, 0, 0 },
            { 64, 64,  7,   0, 1, 42,  80, 95,  90, 127, 0, 0 },
            { 64, 64,  1,   0, 0, 42, 115, 18,  90, 127, 0, 0 },
            { 64, 64,  7, 117, 0, 50, 115,  9,  31, 127, 0, 1 },
            { 64, 64, 39,   0, 0, 60,  23,  3,  62,   0, 0, 0 },
            { 64, 64,  9,  34, 1, 40,  35,  3, 109,   0, 0, 0 },
            { 64, 64, 31,  34, 1, 94,  35,  3,  54,   0, 0, 1 },
            { 64, 64, 14,   0, 1, 62,  12, 19,  97,   0, 0, 0 },
            { 64, 64, 34, 105, 0, 24,  39, 19,  17,   0, 0, 1 },
        };
    }

    FilterChorus::FilterChorus (float sr, int size)
        : FilterBase (sr, size)
    {
        shortLength = std::max (2, static_cast<int> (std::nearbyint (static_cast<float> (sampleRateInt) * shortDelaySeconds)));
        shortBufferLeft.assign (static_cast<size_t> (shortLength), 0.0f);
        shortBufferRight.assign (static_cast<size_t> (shortLength), 0.0f);

        modulator = std::make_unique<ChorusLfo> (sr, size);
        delayLineLeft = std::make_unique<ChorusDelayLine> (sr, delayLineSeconds);
        delayLineRight = std::make_unique<ChorusDelayLine> (sr, delayLineSeconds);

        values[rate] = modulator->getRate();
        values[randomness] = modulator->getRandomness();
        values[shape] = modulator->getShape();
        values[stereoPhase] = modulator->getStereoPhase();

        setPreset (2);

        for (auto* line : { delayLineLeft.get(), delayLineRight.get() })
        {
            line->setSmoothingTime (runningSmoothingSeconds);
            line->setMix (0.5f);
        }

        lastOutLeft = lastOutRight = 0.0f;
        engineNumber = values[engine] = 1;

        modulator->tick (modLeft, modRight);
        currentDelayLeft = modLeft * depthSeconds + delaySeconds;
        currentDelayRight = modRight * depthSeconds + delaySeconds;

        const int keptPreset = presetIndex;
        setParameter (depth, 60);
        setParameter (delay, 100);
        presetIndex = keptPreset;
    }

    FilterChorus::~FilterChorus() = default;

    void FilterChorus::applyMix()
    {
        const float x = static_cast<float> (values[mix]) / 128.0f;
        delayLineLeft->setMix (x);
        delayLineRight->setMix (x);
    }

    void FilterChorus::setParameter (int index, int value)
    {
        if (index < 0 || index >= numParameters)
            return;

        values[index] = value;
        const float v = static_cast<float> (value);

        switch (index)
        {
            case mix:
                if (engineNumber != 0)
                    applyMix();
                break;

            case balance:       balanceGain = (v + 0.5f) / 127.0f; break;
            case rate:          modulator->setRate (value); break;
            case randomness:    modulator->setRandomness (value); break;
            case shape:         modulator->setShape (value); break;
            case stereoPhase:   modulator->setStereoPhase (value); break;

            case depth:
            {
                const float d = static_cast<float> (juce::jlimit (1, maxDepthValue, value));
                depthSeconds = (std::pow (8.0f, 2.0f * d / 127.0f) - 1.0f) / 1000.0f;
                break;
            }

            case delay:         delaySeconds = (std::pow (10.0f, 2.0f * v / 127.0f) - 1.0f) / 1000.0f; break;
            case feedback:      feedbackGain = (v - 64.0f) / 64.1f; break;
            case spare:         break;
            case delayOff:      delayOffFlag = std::min (value, 1); break;
            case invert:        invertFlag = std::min (value, 1); break;

            case engine:
            default:
                engineNumber = value;
                if (value != 0)
                    applyMix();
                break;
        }
    }

    int FilterChorus::getParameter (int index) const
    {
        return index >= 0 && index < numParameters ? values[index] : 0;
    }

    void FilterChorus::setPreset (int index)
    {
        applyPresetRow (index, &presets[0][0], numPresets, 12);
    }

    void FilterChorus::processSamples (const float* inLeft, const float*, float* outLeft, float* outRight, int n)
    {
        if (n != blockSize)
            setBlockSize (n);

        if (n <= 0)
            return;

        previousDelayLeft = currentDelayLeft;
        previousDelayRight = currentDelayRight;
        modulator->tick (modLeft, modRight);

        if (engineNumber != 0)
            processDelayLines (inLeft, outLeft, outRight, n);
        else
            processShortDelay (inLeft, outLeft, outRight, n);
    }

    void FilterChorus::processDelayLines (const float* in, float* outLeft, float* outRight, int n) noexcept
    {
        currentDelayLeft = modLeft * depthSeconds + delaySeconds;
        currentDelayRight = modRight * depthSeconds + delaySeconds;
        const float sign = invertFlag == 1 ? -1.0f : 1.0f;
        const float total = static_cast<float> (n);

        for (int i = 0; i < n; ++i)
        {
            // Read the input once: the left output is usually the same memory.
            const float x = in[i];
            const float step = static_cast<float> (i);

            const float dLeft = ((total - step) * previousDelayLeft + step * currentDelayLeft) / total;
            const float yLeft = delayLineLeft->process (x + lastOutLeft * feedbackGain, dLeft) * sign;
            outLeft[i] = yLeft;
            lastOutLeft = flushToZero (yLeft);

            if (outRight != nullptr)
            {
                const float dRight = ((total - step) * previousDelayRight + step * currentDelayRight) / total;
                const float yRight = delayLineRight->process (x + lastOutRight * feedbackGain, dRight) * sign;
                outRight[i] = yRight;
                lastOutRight = flushToZero (yRight);
            }
        }
    }

    float FilterChorus::shortDelayTarget (float modulation) const noexcept
    {
        const float target = delayOffFlag == 1 ? 0.0f : (modulation * depthSeconds + delaySeconds) * sampleRate;
        return target + 0.5f >= static_cast<float> (shortLength) ? static_cast<float> (shortLength - 1) : target;
    }

    void FilterChorus::processShortDelay (const float* in, float* outLeft, float* outRight, int n) noexcept
    {
        currentDelayLeft = shortDelayTarget (modLeft);
        currentDelayRight = shortDelayTarget (modRight);

        const float total = static_cast<float> (n);
        const float maxDelay = static_cast<float> (shortLength - 1);

        auto readAndWrite = [this, total, maxDelay] (std::vector<float>& memory, int& writePos, float previous, float current,
                                                     int i, float x) noexcept
        {
            if (++writePos >= shortLength)
                writePos = 0;

            const float step = static_cast<float> (i);
            // Clamped, so that a target left over from the other engine never reads outside the memory.
            const float d = juce::jlimit (0.0f, maxDelay, ((total - step) * previous + step * current) / total);
            const float r = static_cast<float> (writePos) - d + 2.0f * static_cast<float> (shortLength);
            const int k = static_cast<int> (r);
            const int i0 = k % shortLength;
            const int i1 = (shortLength - 1 + i0) % shortLength;
            const float f = r - static_cast<float> (k);
            const float y = f * memory[static_cast<size_t> (i0)] + (1.0f - f) * memory[static_cast<size_t> (i1)];
            memory[static_cast<size_t> (writePos)] = flushToZero (y * feedbackGain + x);
            return y;
        };

        for (int i = 0; i < n; ++i)
        {
            const float x = in[i];
            outLeft[i] = readAndWrite (shortBufferLeft, shortWriteLeft, previousDelayLeft, currentDelayLeft, i, x);

            if (outRight != nullptr)
                outRight[i] = readAndWrite (shortBufferRight, shortWriteRight, previousDelayRight, currentDelayRight, i, x);
        }

        const float sign = invertFlag == 1 ? -1.0f : 1.0f;
        juce::FloatVectorOperations::multiply (outLeft, sign * balanceGain, n);

        if (outRight != nullptr)
            juce::FloatVectorOperations::multiply (outRight, sign * (1.0f - balanceGain), n);
    }
}
