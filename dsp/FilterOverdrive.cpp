#include "dsp/FilterOverdrive.h"

#include <algorithm>
#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr float overdriveInitialLowPassHz = 22000.0f;
        constexpr float overdriveInitialHighPassHz = 20.0f;
        constexpr float octaveStartHz = 440.0f;
        constexpr float octaveHz = 75.0f;
        constexpr float outputHighPassHz = 30.0f;
        constexpr double overdriveRampSeconds = 0.05;
        constexpr float startAmount = 90.0f / 127.0f;
        constexpr float octaveThreshold = 0.01f;    // mixes below this leave the octave voice off
        constexpr int shaperOversamplingIndex = 1;

        constexpr int overdrivePresets[FilterOverdrive::numPresets][11] = {
            { 84, 64,  35,  56, 40,  0, 0,  6703,  21, 0, 0 },
            { 85, 64,  35,  29, 45,  1, 0, 25040,  21, 0, 0 },
            {  0, 64,   0,  87, 14,  6, 0,  3134, 157, 0, 1 },
            {  0, 64, 127,  87, 14,  0, 1,  3134, 102, 0, 0 },
            {  0, 64, 127, 127, 12, 13, 0,  5078,  56, 0, 1 },
            { 84, 64,  35,  63, 50,  2, 0,   824,  21, 0, 0 },
        };
    }

    FilterOverdrive::FilterOverdrive (float sr, int size)
        : FilterBase (sr, size)
    {
        for (auto* s : { &lowPassLeft, &lowPassRight })
            initFilterSection (*s, sr, LowPass, overdriveInitialLowPassHz, 1.0f, 0);

        for (auto* s : { &highPassLeft, &highPassRight })
            initFilterSection (*s, sr, HighPass, overdriveInitialHighPassHz, 1.0f, 0);

        for (auto* s : { &octaveLowPassA, &octaveLowPassB })
        {
            initFilterSection (*s, sr, LowPass, octaveStartHz, 1.0f, 0);
            updateFilterFrequency (*s, octaveHz);
        }

        for (auto* s : { &outHighPassLeft, &outHighPassRight })
            initFilterSection (*s, sr, HighPass, outputHighPassHz, 1.0f, 0);

        const int maxBlock = std::max (1, size);
        shaperLeft = std::make_unique<WaveShaper> (sr, shaperOversamplingIndex, maxBlock);
        shaperRight = std::make_unique<WaveShaper> (sr, shaperOversamplingIndex, maxBlock);
        octaveScratch.setSize (2, maxBlock);
        octaveScratch.clear();

        values[octave] = 0;
        for (auto* a : { &amountLeft, &amountRight })
        {
            a->reset (static_cast<double> (sr), overdriveRampSeconds);
            a->setCurrentAndTargetValue (startAmount);
        }

        setPreset (2);
        reset();
    }

    FilterOverdrive::~FilterOverdrive() = default;

    void FilterOverdrive::setSampleRate (float newSampleRate)
    {
        FilterBase::setSampleRate (newSampleRate);

        for (auto* a : { &amountLeft, &amountRight })
        {
            const float target = a->getTargetValue();
            a->reset (static_cast<double> (newSampleRate), overdriveRampSeconds);
            a->setCurrentAndTargetValue (target);
        }
    }

    void FilterOverdrive::reset()
    {
        for (auto* s : { &lowPassLeft, &lowPassRight, &highPassLeft, &highPassRight,
                         &octaveLowPassA, &octaveLowPassB, &outHighPassLeft, &outHighPassRight })
            resetFilterSection (*s);
    }

    void FilterOverdrive::setParameter (int index, int value)
    {
        if (index < 0 || index >= numParameters || index == 11)
            return;

        values[index] = value;
        const float v = static_cast<float> (value);

        switch (index)
        {
            case resetSwitch:
                if (value == 0)
                    reset();
                break;

            case balance:           balanceGain = (v + 0.5f) / 127.0f; break;
            case crossfeed:         crossfeedGain = v / 127.0f; break;

            case drive:
                preGain = std::pow (5.0f, (v - 32.0f) / 127.0f);
                amountLeft.setTargetValue (juce::jlimit (0.0f, 1.0f, v / 127.0f));
                amountRight.setTargetValue (juce::jlimit (0.0f, 1.0f, v / 127.0f));
                break;

            case level:             outGain = std::pow (10.0f, (60.0f * v / 127.0f - 40.0f) / 20.0f); break;
            case curve:             curveType = value; break;
            case invert:            invertFlag = std::min (value, 1); break;

            case lowPass:
                updateFilterFrequency (lowPassLeft, v);
                updateFilterFrequency (lowPassRight, v);
                break;

            case highPass:
                updateFilterFrequency (highPassLeft, v);
                updateFilterFrequency (highPassRight, v);
                break;

            case stereo:            stereoFlag = std::min (value, 1); break;
            case filterPosition:    filtersBefore = value != 0; break;
            case octave:
            default:                octaveMix = v / 127.0f; break;
        }
    }

    int FilterOverdrive::getParameter (int index) const
    {
        return index >= 0 && index < numParameters ? values[index] : 0;
    }

    void FilterOverdrive::setPreset (int index)
    {
        applyPresetRow (index, &overdrivePresets[0][0], numPresets, 11);
    }

    void FilterOverdrive::processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
    {
        // The octave voice needs block memory: a block larger than the one prepared for is
        // processed a piece at a time rather than growing memory on the audio thread.
        const int capacity = octaveScratch.getNumSamples();

        for (int start = 0; start < n; start += capacity)
            processChunk (inLeft + start, inRight != nullptr ? inRight + start : nullptr,
                          outLeft + start, outRight != nullptr ? outRight + start : nullptr,
                          std::min (capacity, n - start));
    }

    void FilterOverdrive::runBandFilters (float* outLeft, float* outRight, bool rightToo, int n)
    {
        processFilterBlock (lowPassLeft, outLeft, n);
        processFilterBlock (highPassLeft, outLeft, n);

        if (rightToo)
        {
            processFilterBlock (lowPassRight, outRight, n);
            processFilterBlock (highPassRight, outRight, n);
        }
    }

    void FilterOverdrive::processChunk (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
    {
        const float d = invertFlag == 1 ? -preGain : preGain;
        const bool separateSides = stereoFlag == 1 && outRight != nullptr;

        // Both inputs are read before either output is written: the right input may be the left output.
        for (int i = 0; i < n; ++i)
        {
            const float l = inLeft[i];

            if (separateSides)
            {
                const float r = inRight != nullptr ? inRight[i] : l;
                outLeft[i] = 2.0f * d * l;
                outRight[i] = 2.0f * d * r;
            }
            else
            {
                outLeft[i] = inRight != nullptr ? d * (l + inRight[i]) : 2.0f * d * l;
            }
        }

        if (filtersBefore)
            runBandFilters (outLeft, outRight, separateSides, n);

        shaperLeft->process (outLeft, n, curveType, amountLeft, true);

        if (separateSides)
            shaperRight->process (outRight, n, curveType, amountRight, true);

        if (! filtersBefore)
            runBandFilters (outLeft, outRight, separateSides, n);

        if (! separateSides && outRight != nullptr)
            std::copy (outLeft, outLeft + n, outRight);

        const bool octaveOn = octaveMix > octaveThreshold;
        float* a = octaveScratch.getWritePointer (0);
        float* b = octaveScratch.getWritePointer (1);

        if (octaveOn)
        {
            for (int i = 0; i < n; ++i)
            {
                const float L = outLeft[i];
                const float R = outRight != nullptr ? outRight[i] : L;
                a[i] = flipFlopLeft.next (L);
                b[i] = flipFlopRight.next (R);
            }

            processFilterBlock (octaveLowPassA, a, n);
            processFilterBlock (octaveLowPassB, b, n);
        }

        const float g = crossfeedGain, h = octaveMix;
        const float leftGain = 2.0f * outGain * balanceGain;
        const float rightGain = 2.0f * outGain * (1.0f - balanceGain);

        for (int i = 0; i < n; ++i)
        {
            const float L = outLeft[i];
            const float R = outRight != nullptr ? outRight[i] : L;
            float left = g * R + (1.0f - g) * L;
            float right = g * L + (1.0f - g) * R;

            if (octaveOn)
            {
                left = h * a[i] + (1.0f - h) * left;
                right = h * b[i] + (1.0f - h) * right;
            }

            outLeft[i] = left * leftGain;

            if (outRight != nullptr)
                outRight[i] = right * rightGain;
        }

        if (outRight != nullptr)
            processFilterBlock (outHighPassRight, outRight, n);

        processFilterBlock (outHighPassLeft, outLeft, n);
    }
}
