#include "playback/effects/FilterAmpHead.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        // Parameters 0 .. 14: pan, width, drive, volume, three curves, three levels, invert,
        // low split, high split, spare, speaker.
        constexpr int voices[FilterAmpHead::numVoices][FilterAmpHead::numParameters] = {
            { 64, 0, 64, 64, 22, 27, 22, 25, 50, 25, 0, 440, 1500, 0, 1 },
            { 64, 0, 32, 64, 6, 13, 6, 50, 70, 50, 0, 400, 1800, 0, 1 },
            { 64, 0, 64, 64, 27, 22, 27, 50, 69, 50, 0, 800, 1200, 0, 1 },
            { 64, 0, 36, 64, 18, 17, 18, 40, 70, 30, 0, 500, 2200, 0, 1 },
            { 64, 64, 20, 64, 0, 14, 13, 38, 49, 40, 0, 288, 1315, 0, 1 },
            { 64, 0, 41, 64, 26, 19, 26, 41, 20, 35, 0, 400, 1200, 0, 1 },
            { 64, 0, 24, 64, 19, 14, 19, 30, 80, 30, 0, 800, 1800, 0, 1 },
        };

        // Parameters 0 .. 13: the speaker switch is left alone.
        constexpr int presetColumns = 14;
        constexpr int presets[FilterAmpHead::numPresets][presetColumns] = {
            { 64, 0, 41, 64, 26, 19, 26, 41, 20, 35, 0, 400, 1200, 0 },
            { 64, 64, 20, 64, 0, 14, 13, 38, 49, 40, 0, 288, 1315, 0 },
            { 64, 0, 32, 64, 6, 13, 6, 50, 70, 50, 0, 400, 1800, 0 },
            { 64, 0, 36, 64, 18, 17, 18, 40, 70, 30, 0, 500, 2200, 0 },
            { 64, 0, 24, 64, 19, 14, 19, 30, 80, 30, 0, 800, 1800, 0 },
            { 64, 0, 64, 64, 22, 27, 22, 25, 50, 25, 0, 440, 1500, 0 },
            { 64, 0, 64, 64, 27, 22, 27, 50, 69, 50, 0, 800, 1200, 0 },
            { 64, 0, 30, 64, 19, 25, 26, 20, 51, 83, 0, 329, 800, 0 },
        };

        int roundToInt (double v) noexcept       { return (int) std::lrint (v); }   // ties to even

        int rampSteps (float rate) noexcept
        {
            return std::max (0, (int) std::floor (rate * FilterAmpHead::amountRampSeconds));
        }
    }

    FilterAmpHead::FilterAmpHead (float rate, int size)
        : cmn::FilterBase (rate, size)
    {
        capacity = std::max (1, size);
        bandBuffers.setSize (numBands * 2, capacity);
        bandBuffers.clear();
        speakerBuffer.setSize (2, capacity);
        speakerBuffer.clear();

        for (int side = 0; side < 2; ++side)
        {
            auto* s = sections[side];
            cmn::initFilterSection (s[bassLowPass], rate, cmn::LowPass, 500.0f, 0.7071f, 0);
            cmn::initFilterSection (s[middleHighPass], rate, cmn::HighPass, 500.0f, 0.7071f, 0);
            cmn::initFilterSection (s[middleLowPass], rate, cmn::LowPass, 2500.0f, 0.7071f, 0);
            cmn::initFilterSection (s[trebleHighPass], rate, cmn::HighPass, 2500.0f, 0.7071f, 0);
            cmn::initFilterSection (s[outputHighPass], rate, cmn::HighPass, 30.0f, 1.0f, 0);
        }

        for (auto& shaper : shapers)
            shaper = std::make_unique<cmn::WaveShaper> (rate, 1, capacity);

        speaker = std::make_unique<FilterConvolver> (rate, size);
        speaker->setPreset (speakerImpulse);
        speaker->setBalance (1.0f);
        speaker->enableNormalisation();

        for (auto& t : amountTargets)
            t.store (0.0f);

        for (auto& a : amounts)
            a.reset (rampSteps (rate));

        loadVoice (0.0f);
        setDrive (0.2f);
        setBassLevel (0.5f);
        setMiddleLevel (0.5f);
        setTrebleLevel (0.5f);
        volume = 64;

        // Nothing runs yet: carry out what a block would, and start every amount at its target.
        applyRequests();

        for (auto& a : amounts)
            a.setCurrentAndTargetValue (a.getTargetValue());

        resetSections();
    }

    FilterAmpHead::~FilterAmpHead() = default;

    //==============================================================================
    void FilterAmpHead::setDrive (float x)
    {
        drive = std::clamp (roundToInt ((double) x * 127.0), 0, 127);

        for (int b = 0; b < numBands; ++b)
            updateAmountTargets (b);
    }

    void FilterAmpHead::setVolume (float x)
    {
        volume = std::clamp (roundToInt ((double) x * 127.0), 0, 127);
    }

    void FilterAmpHead::setLevel (int band, float x)
    {
        levels[band] = std::clamp (x, 0.0f, 1.0f);
        updateAmountTargets (band);
    }

    void FilterAmpHead::setCurve (int band, int c) noexcept
    {
        curves[band] = std::clamp (c, 0, numCurves - 1);
    }

    void FilterAmpHead::updateAmountTargets (int band)
    {
        const float target = std::clamp ((float) drive * levels[band] / 127.0f, 0.0f, 1.0f);
        amountTargets[band * 2].store (target);
        amountTargets[band * 2 + 1].store (target);
    }

    void FilterAmpHead::setPan (float x) noexcept       { pan = std::clamp (x, 0.0f, 1.0f); }
    void FilterAmpHead::setWidth (float x) noexcept     { width = std::clamp (x, 0.0f, 1.0f); }
    void FilterAmpHead::setLowSplit (float hz) noexcept     { lowSplit.store (hz); }
    void FilterAmpHead::setHighSplit (float hz) noexcept    { highSplit.store (hz); }

    void FilterAmpHead::loadVoice (float x)
    {
        const int index = std::clamp (roundToInt ((double) x), 0, numVoices - 1);

        if (index == presetIndex)
            return;

        for (int i = 0; i < numParameters; ++i)
            setParameter (i, voices[index][i]);

        presetIndex = index;
        reset();
    }

    //==============================================================================
    void FilterAmpHead::setSampleRate (float newSampleRate)
    {
        cmn::FilterBase::setSampleRate (newSampleRate);

        for (auto& a : amounts)
            a.reset (rampSteps (newSampleRate));
    }

    void FilterAmpHead::reset()
    {
        resetPending.store (true, std::memory_order_release);
    }

    void FilterAmpHead::resetSections() noexcept
    {
        for (auto& side : sections)
            for (auto& s : side)
                cmn::resetFilterSection (s);
    }

    void FilterAmpHead::applyRequests() noexcept
    {
        const float low = lowSplit.load();
        const float high = highSplit.load();

        if (low != appliedLowSplit)
        {
            appliedLowSplit = low;

            for (auto& side : sections)
            {
                cmn::updateFilterFrequency (side[bassLowPass], low);
                cmn::updateFilterFrequency (side[middleHighPass], low);
            }
        }

        if (high != appliedHighSplit)
        {
            appliedHighSplit = high;

            for (auto& side : sections)
            {
                cmn::updateFilterFrequency (side[trebleHighPass], high);
                cmn::updateFilterFrequency (side[middleLowPass], high);
            }
        }

        if (resetPending.exchange (false, std::memory_order_acquire))
            resetSections();

        for (int i = 0; i < numBands * 2; ++i)
        {
            const float target = amountTargets[i].load (std::memory_order_relaxed);

            if (target != amounts[i].getTargetValue())
                amounts[i].setTargetValue (target);
        }
    }

    //==============================================================================
    void FilterAmpHead::setParameter (int index, int v)
    {
        switch (index)
        {
            case 0:  setPan ((float) v / 127.0f); break;
            case 1:  setWidth ((float) v / 127.0f); break;
            case 2:  setDrive ((float) v / 127.0f); break;
            case 3:  setVolume ((float) v / 127.0f); break;
            case 4:  setCurve (bass, v); break;
            case 5:  setCurve (middle, v); break;
            case 6:  setCurve (treble, v); break;
            case 7:  setLevel (bass, (float) v / 100.0f); break;
            case 8:  setLevel (middle, (float) v / 100.0f); break;
            case 9:  setLevel (treble, (float) v / 100.0f); break;
            case 10: invert = v != 0; break;
            case 11: setLowSplit ((float) v); break;
            case 12: setHighSplit ((float) v); break;
            case 13: spare = v != 0; break;
            case 14: speakerSimulation = v != 0; break;
            default: break;
        }
    }

    int FilterAmpHead::getParameter (int index) const
    {
        switch (index)
        {
            case 0:  return std::clamp (roundToInt ((double) pan * 127.0), 0, 127);
            case 1:  return std::clamp (roundToInt ((double) width * 127.0), 0, 127);
            case 2:  return drive;
            case 3:  return volume;
            case 4:  return curves[bass];
            case 5:  return curves[middle];
            case 6:  return curves[treble];
            case 7:  return std::clamp (roundToInt ((double) levels[bass] * 100.0), 0, 100);
            case 8:  return std::clamp (roundToInt ((double) levels[middle] * 100.0), 0, 100);
            case 9:  return std::clamp (roundToInt ((double) levels[treble] * 100.0), 0, 100);
            case 10: return invert ? 1 : 0;
            case 11: return roundToInt ((double) lowSplit.load());
            case 12: return roundToInt ((double) highSplit.load());
            case 13: return spare ? 1 : 0;
            case 14: return speakerSimulation ? 1 : 0;
            default: return 0;
        }
    }

    void FilterAmpHead::setPreset (int index)
    {
        if (applyPresetRow (index, &presets[0][0], numPresets, presetColumns))
            reset();
    }

    //==============================================================================
    void FilterAmpHead::process (juce::AudioBuffer<float>& buffer, int inputChannels)
    {
        cmn::FilterBase::process (buffer, inputChannels);

        const int numChannels = buffer.getNumChannels();

        if (! speakerSimulation || numChannels < 1 || numChannels > 2)
            return;

        const int n = buffer.getNumSamples();

        for (int start = 0; start < n; start += capacity)
        {
            const int len = std::min (capacity, n - start);
            speakerBuffer.clear();

            for (int c = 0; c < numChannels; ++c)
                speakerBuffer.copyFrom (c, 0, buffer, c, start, len);

            float* pointers[2] = { speakerBuffer.getWritePointer (0), speakerBuffer.getWritePointer (1) };
            juce::AudioBuffer<float> view (pointers, 2, len);
            speaker->process (view, inputChannels);

            for (int c = 0; c < numChannels; ++c)
                buffer.copyFrom (c, start, speakerBuffer, c, 0, len);
        }
    }

    void FilterAmpHead::processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
    {
        if (n != blockSize)
            setBlockSize (n);

        applyRequests();

        for (int start = 0; start < n; start += capacity)
        {
            const int len = std::min (capacity, n - start);
            processPiece (inLeft + start, inRight != nullptr ? inRight + start : nullptr,
                          outLeft + start, outRight != nullptr ? outRight + start : nullptr, len);
        }
    }

    void FilterAmpHead::processPiece (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) noexcept
    {
        const bool stereo = outRight != nullptr;
        const int sides = stereo ? 2 : 1;
        const float* right = inRight != nullptr ? inRight : inLeft;

        float a = std::pow (5.0f, (float) (drive - 32) / 127.0f);

        if (invert)
            a = -a;

        float* band[2][numBands];

        for (int side = 0; side < 2; ++side)
            for (int b = 0; b < numBands; ++b)
                band[side][b] = bandBuffers.getWritePointer (side * numBands + b);

        for (int i = 0; i < n; ++i)
        {
            if (stereo)
            {
                const float l = 2.0f * a * inLeft[i];
                const float r = 2.0f * a * right[i];

                for (int b = 0; b < numBands; ++b)
                {
                    band[0][b][i] = l;
                    band[1][b][i] = r;
                }
            }
            else
            {
                const float l = a * (inLeft[i] + right[i]);

                for (int b = 0; b < numBands; ++b)
                    band[0][b][i] = l;
            }
        }

        for (int side = 0; side < sides; ++side)
        {
            auto* s = sections[side];
            cmn::processFilterBlock (s[bassLowPass], band[side][bass], n);
            cmn::processFilterBlock (s[middleHighPass], band[side][middle], n);
            cmn::processFilterBlock (s[middleLowPass], band[side][middle], n);
            cmn::processFilterBlock (s[trebleHighPass], band[side][treble], n);

            for (int b = 0; b < numBands; ++b)
                if (levels[b] > 0.0f)
                    shapers[b * 2 + side]->process (band[side][b], n, curves[b], amounts[b * 2 + side], true);

            // The mix goes into the bass buffer.
            float* mix = band[side][bass];

            for (int i = 0; i < n; ++i)
                mix[i] = mix[i] * levels[bass] + band[side][middle][i] * levels[middle] + band[side][treble][i] * levels[treble];
        }

        const float gain = std::exp (2.302585f * (((float) volume * 60.0f / 127.0f - 40.0f) / 20.0f));

        if (stereo)
        {
            const float c = width;
            const float leftGain = 2.0f * gain * pan;
            const float rightGain = 2.0f * gain * (1.0f - pan);
            const float* l = band[0][bass];
            const float* r = band[1][bass];

            for (int i = 0; i < n; ++i)
            {
                const float lv = l[i], rv = r[i];
                outLeft[i] = (c * rv + (1.0f - c) * lv) * leftGain;
                outRight[i] = (c * lv + (1.0f - c) * rv) * rightGain;
            }

            cmn::processFilterBlock (sections[0][outputHighPass], outLeft, n);
            cmn::processFilterBlock (sections[1][outputHighPass], outRight, n);
        }
        else
        {
            const float* l = band[0][bass];

            for (int i = 0; i < n; ++i)
                outLeft[i] = l[i] * gain;

            cmn::processFilterBlock (sections[0][outputHighPass], outLeft, n);
        }
    }
}
