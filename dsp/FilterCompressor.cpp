#include "dsp/FilterCompressor.h"

#include "dsp/Denormals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cmn
{
    namespace
    {
        constexpr float holdSeconds = 0.0125f;
        constexpr float peakDecay = 0.9998f;
        constexpr float maxPeak = 20.0f;
        constexpr float clipLevel = 0.999f;
        constexpr float minimumGain = 0.00001f;
        constexpr float kneeScale = 100.1f;
        constexpr float ln2 = 0.693147f;
        constexpr float ln10 = 2.302585f;
        constexpr float nearFullScale = 0.9f;       // the envelope speeds up from here
        constexpr float appliedWeight = 0.4f;       // gain smoothing: 0.4 new, 0.6 previous

        constexpr int compressorPresets[FilterCompressor::numPresets][10] = {
            { -30,  2,  -6, 20, 120, 1,  0, 0, 0, 0 },
            { -26,  4,  -8, 20, 120, 1, 10, 0, 0, 0 },
            { -24,  8, -12, 20,  35, 1, 30, 0, 0, 0 },
            {  -1, 15,   0,  5, 250, 0,  0, 1, 1, 0 },
            { -20, 15,  -3,  5,  50, 0,  0, 1, 1, 0 },
            {  -3,  2,   0,  5,  50, 1,  0, 1, 0, 0 },
            { -60,  2,   0, 10, 500, 1,  0, 1, 1, 0 },
        };

        float timeCoefficient (float milliseconds, float sampleRateInverse) noexcept
        {
            const float denominator = milliseconds / 1000.0f + sampleRateInverse;
            return denominator > 0.0f ? std::min (1.0f, sampleRateInverse / denominator) : 1.0f;
        }
    }

    FilterCompressor::FilterCompressor (float sr, int size)
        : FilterBase (sr, size)
    {
        holdLength = static_cast<int> (static_cast<float> (sampleRateInt) * holdSeconds);

        const int defaults[numParameters] = { -24, 4, -10, 20, 50, 1, 30, 0, 0 };
        for (int i = 0; i < numParameters; ++i)
            setParameter (i, defaults[i]);

        setPreset (2);
    }

    FilterCompressor::~FilterCompressor() = default;

    void FilterCompressor::reset()
    {
        for (auto* d : { &left, &right })
        {
            d->peak = 0.0f;
            d->gain = d->previousGain = 1.0f;
        }
    }

    void FilterCompressor::setParameter (int index, int value)
    {
        if (index >= 0 && index < numParameters)
        {
            values[index] = value;

            if (index == attack)
                attackCoeff = timeCoefficient (static_cast<float> (value), sampleRateInverse);
            else if (index == release)
                releaseCoeff = timeCoefficient (static_cast<float> (value), sampleRateInverse);
        }

        updateCurve();
    }

    int FilterCompressor::getParameter (int index) const
    {
        return index >= 0 && index < numParameters ? values[index] : 0;
    }

    void FilterCompressor::setPreset (int index)
    {
        applyPresetRow (index, &compressorPresets[0][0], numPresets, 10);
    }

    void FilterCompressor::updateCurve() noexcept
    {
        const float thresholdDb = static_cast<float> (values[threshold]);
        const float r = static_cast<float> (values[ratio]);

        // A ratio of 1 or less has no defined curve (it divides by log2 (ratio)): no compression.
        compressing = r > 1.0f;
        slope = compressing ? std::log (r) / ln2 : 1.0f;
        width = -(static_cast<float> (values[knee]) / kneeScale) * thresholdDb;
        kneeTop = thresholdDb + width;
        makeUpDb = compressing ? -thresholdDb - width / slope + kneeTop / r : 0.0f;

        outputGain = std::pow (10.0f, static_cast<float> (values[level]) / 20.0f);

        if (values[autoMakeUp] != 0)
            outputGain *= std::pow (10.0f, makeUpDb / 20.0f);
    }

    float FilterCompressor::getGainForLevel (float dB) const noexcept
    {
        const float thresholdDb = static_cast<float> (values[threshold]);

        if (! compressing || ! (dB >= thresholdDb))
            return outputGain;

        float outDb;

        if (dB < kneeTop)
        {
            const float u = (slope - 1.0f) * (dB - thresholdDb) / width + 1.0f;
            outDb = thresholdDb + (dB - thresholdDb) / u;
        }
        else
        {
            outDb = thresholdDb + width / slope + (dB - kneeTop) / static_cast<float> (values[ratio]);
        }

        return std::max (minimumGain, std::pow (10.0f, (outDb - dB) / 20.0f) * outputGain);
    }

    void FilterCompressor::runDetector (Detector& d, float x) noexcept
    {
        float a = attackCoeff, r = releaseCoeff;

        if (d.envelope >= 1.0f)
        {
            a = 1.0f;
            r = releaseCoeff * 0.1f;
        }
        else if (d.envelope >= nearFullScale)
        {
            const float above = d.envelope - nearFullScale;
            a = attackCoeff + (1.0f - attackCoeff) * above * 10.0f;
            r = releaseCoeff / (above * 9.0f + 1.0f);
        }

        d.envelope = flushToZero (d.envelope + (x > d.envelope ? a : r) * (x - d.envelope));
        d.levelDb = 20.0f * std::log (d.envelope) / ln10;

        d.gain = getGainForLevel (d.levelDb);
        d.appliedGain = appliedWeight * d.gain + (1.0f - appliedWeight) * d.previousGain;
        d.previousGain = d.gain;
    }

    void FilterCompressor::holdPeak (Detector& d, float sample) noexcept
    {
        if (std::abs (sample) > d.peak)
        {
            d.peak = std::abs (sample);
            d.holdCounter = 0;
        }

        d.peak = std::min (d.peak, maxPeak);
    }

    void FilterCompressor::processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
    {
        if (n != blockSize)
            setBlockSize (n);

        // The right output first: with a mono input in a stereo buffer the right input is the
        // left output, which must still hold the input when it is copied.
        if (outRight != nullptr)
        {
            const float* source = inRight != nullptr ? inRight : inLeft;
            if (source != outRight)
                std::memmove (outRight, source, sizeof (float) * static_cast<size_t> (n));
        }

        if (inLeft != outLeft)
            std::memmove (outLeft, inLeft, sizeof (float) * static_cast<size_t> (n));

        const bool peak = values[peakMode] != 0;
        const bool separate = values[independent] != 0;

        for (int i = 0; i < n; ++i)
        {
            float L = outLeft[i];
            float R = outRight != nullptr ? outRight[i] : 0.0f;

            if (peak)
            {
                for (auto* d : { &right, &left })
                {
                    if (d->holdCounter > holdLength)
                    {
                        d->peak = flushToZero (d->peak * peakDecay);
                        --d->holdCounter;
                    }

                    ++d->holdCounter;
                }

                if (outRight != nullptr)
                    holdPeak (right, R);

                holdPeak (left, L);
            }
            else
            {
                if (outRight != nullptr)
                    right.peak = R;

                left.peak = L;
            }

            if (separate)
            {
                runDetector (right, std::abs (right.peak));
                runDetector (left, std::abs (left.peak));
            }
            else if (outRight != nullptr)
            {
                runDetector (left, (std::abs (right.peak) + std::abs (left.peak)) / 2.0f);
            }
            else
            {
                // Mono: averaging with a right side that is not there would put every threshold
                // 6 dB off (or follow a stale right peak from an earlier stereo block).
                runDetector (left, std::abs (left.peak));
            }

            L *= left.appliedGain;
            R *= separate ? right.appliedGain : left.appliedGain;

            if (peak)
            {
                L = juce::jlimit (-clipLevel, clipLevel, L);
                R = juce::jlimit (-clipLevel, clipLevel, R);
            }

            outLeft[i] = L;

            if (outRight != nullptr)
                outRight[i] = R;
        }
    }
}
