#include "dsp/FilterNoiseGate.h"

#include "dsp/Denormals.h"

#include <cmath>
#include <cstring>

namespace cmn
{
    namespace
    {
        constexpr float initialLowPassHz = 22000.0f;
        constexpr float initialHighPassHz = 20.0f;

        constexpr int gatePresets[FilterNoiseGate::numPresets][FilterNoiseGate::numParameters] = {
            { -50, 20,  50, 50, 3134,  76,  0 },
            { -55, 30,  50, 50, 1441, 157, 50 },
            { -30,  9, 950, 25, 6703, 526, 90 },
        };

        // Times of 0 or below have no coefficient of their own: they act at once.
        float timeCoefficient (int milliseconds, float sampleRate) noexcept
        {
            const float product = static_cast<float> (milliseconds) * sampleRate;
            return product > 1000.0f ? 1000.0f / product : 1.0f;
        }
    }

    FilterNoiseGate::FilterNoiseGate (float sr, int size)
        : FilterBase (sr, size), detectionSampleRate (sr)
    {
        for (auto* s : { &lowPassLeft, &lowPassRight })
        {
            initFilterSection (*s, sr, LowPass, initialLowPassHz, 1.0f, 0);
            resetFilterSection (*s);
        }

        for (auto* s : { &highPassLeft, &highPassRight })
        {
            initFilterSection (*s, sr, HighPass, initialHighPassHz, 1.0f, 0);
            resetFilterSection (*s);
        }

        for (int i = 0; i < numParameters; ++i)
            setParameter (i, gatePresets[0][i]);

        presetIndex = 0;
    }

    FilterNoiseGate::~FilterNoiseGate() = default;

    void FilterNoiseGate::reset()
    {
        for (auto* s : { &lowPassLeft, &lowPassRight, &highPassLeft, &highPassRight })
            resetFilterSection (*s);

        envelope = 0.0f;
        gain = 0.0f;
        detectionSampleRate = sampleRate;
    }

    void FilterNoiseGate::setParameter (int index, int value)
    {
        if (index < 0 || index >= numParameters)
            return;

        values[index] = value;
        const float v = static_cast<float> (value);

        switch (index)
        {
            case threshold:
                thresholdLin = std::pow (10.0f, v / 20.0f);
                inverseThreshold = std::pow (10.0f, -v / 20.0f);
                break;

            case shape:
                curve = std::pow (10.0f, v / 40.0f);
                offset = std::exp (-curve);
                break;

            case attack:            attackCoeff = timeCoefficient (value, detectionSampleRate); break;
            case release:           releaseCoeff = timeCoefficient (value, detectionSampleRate); break;

            case lowPass:
                updateFilterFrequency (lowPassLeft, v);
                updateFilterFrequency (lowPassRight, v);
                break;

            case highPass:
                updateFilterFrequency (highPassLeft, v);
                updateFilterFrequency (highPassRight, v);
                break;

            case outputGainSixths:
            default:
                outputGain = std::pow (10.0f, v / 120.0f);
                break;
        }
    }

    int FilterNoiseGate::getParameter (int index) const
    {
        return index >= 0 && index < numParameters ? values[index] : 0;
    }

    void FilterNoiseGate::setPreset (int index)
    {
        applyPresetRow (index, &gatePresets[0][0], numPresets, numParameters);
    }

    void FilterNoiseGate::processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
    {
        if (n != blockSize)
            setBlockSize (n);

        const size_t bytes = sizeof (float) * static_cast<size_t> (n);

        // Both copies before any filtering: the right input may be the left output.
        if (outRight != nullptr)
        {
            const float* source = inRight != nullptr ? inRight : inLeft;
            if (source != outRight)
                std::memmove (outRight, source, bytes);
        }

        if (inLeft != outLeft)
            std::memmove (outLeft, inLeft, bytes);

        processFilterBlock (lowPassLeft, outLeft, n);
        processFilterBlock (highPassLeft, outLeft, n);

        if (outRight != nullptr)
        {
            processFilterBlock (lowPassRight, outRight, n);
            processFilterBlock (highPassRight, outRight, n);
        }

        for (int i = 0; i < n; ++i)
        {
            const float L = outLeft[i];
            const float x = outRight != nullptr ? (std::abs (outRight[i]) + std::abs (L)) / 2.0f : std::abs (L);

            envelope += (x > envelope ? attackCoeff : releaseCoeff) * (x - envelope);
            envelope = flushToZero (std::min (envelope, thresholdLin));

            const float target = (std::exp (curve * envelope * inverseThreshold) - 1.0f) * offset;
            gain = flushToZero (releaseCoeff * target + (1.0f - releaseCoeff) * gain);

            outLeft[i] = gain * outputGain * L;

            if (outRight != nullptr)
                outRight[i] = outputGain * gain * outRight[i];
        }
    }
}
