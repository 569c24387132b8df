#include "playback/effects/FilterReverb.h"

#include <cstring>

namespace pvl
{
    namespace
    {
        constexpr int combLengths[FilterReverb::numCombs] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
        constexpr int allpassLengths[FilterReverb::numAllpasses] = { 556, 441, 341, 225 };
        constexpr float referenceRate = 44100.0f;
    }

    FilterReverb::FilterReverb()
        : cmn::FilterBase (44100.0f, 0)
    {
        setRoomSize (0.2f);
        setDamping (0.1f);
    }

    FilterReverb::FilterReverb (float rate, int size)
        : cmn::FilterBase (rate, size)
    {
        setRoomSize (0.2f);
        setDamping (0.1f);
        prepareBlockSize (size);

        if (rate > 0.0f)
        {
            reverbRate = rate;
            setFsFactors();
        }
    }

    FilterReverb::~FilterReverb() = default;

    void FilterReverb::setRoomSize (float value) noexcept
    {
        roomSize = roomOffset + roomScale * value;

        for (auto& side : combs)
            for (auto& c : side)
                c.feedback = roomSize;
    }

    void FilterReverb::setDamping (float value) noexcept
    {
        damping = value;

        for (auto& side : combs)
            for (auto& c : side)
                c.setDamping (value);
    }

    void FilterReverb::setFsFactors()
    {
        RevBase::setFsFactors();

        const float e = getTotalFactor() / referenceRate;

        for (int ch = 0; ch < 2; ++ch)
        {
            const int spread = ch * stereoSpread;

            for (int i = 0; i < numAllpasses; ++i)
            {
                allpasses[ch][i].setSize (scaledLength (allpassLengths[i] + spread, e));
                allpasses[ch][i].feedback = allpassFeedback;
            }

            for (int i = 0; i < numCombs; ++i)
                combs[ch][i].setSize (scaledLength (combLengths[i] + spread, e));
        }

        setDamping (damping);
        setRoomSize (getRoomSize());
        hasDelayLines = true;
    }

    void FilterReverb::mute()
    {
        RevBase::mute();

        for (auto& side : combs)
            for (auto& c : side)
                c.clear();

        for (auto& side : allpasses)
            for (auto& a : side)
                a.clear();
    }

    void FilterReverb::setWet (float value)
    {
        wet = wetScale * value;
        updateWet();
    }

    void FilterReverb::setDry (float value)
    {
        dry = dryScale * value;
    }

    void FilterReverb::core (float inL, float inR, float& wetL, float& wetR) noexcept
    {
        const float x = revSanitise ((inL + inR) * inputGain);
        float out[2] = { 0.0f, 0.0f };

        for (int ch = 0; ch < 2; ++ch)
        {
            float acc = 0.0f;

            for (auto& c : combs[ch])
                acc += c.process (x);

            for (auto& a : allpasses[ch])
            {
                float& slot = a.buffer[static_cast<size_t> (a.position)];
                const float b = revFlush (slot);
                const float y = b - acc;
                slot = acc + b * allpassFeedback;

                if (++a.position >= a.size)
                    a.position = 0;

                acc = y;
            }

            out[ch] = acc;
        }

        wetL = out[0];
        wetR = out[1];
    }

    void FilterReverb::processReplace (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
    {
        if (n < 1)
            return;

        if (! hasDelayLines)
        {
            if (outLeft != inLeft)
                std::memmove (outLeft, inLeft, sizeof (float) * (size_t) n);

            if (outRight != inRight)
                std::memmove (outRight, inRight, sizeof (float) * (size_t) n);

            return;
        }

        runBlocks (inLeft, inRight, outLeft, outRight, n,
                   [this] (float l, float r, float& wl, float& wr) { core (l, r, wl, wr); });
    }

    void FilterReverb::setSampleRate (float newSampleRate)
    {
        cmn::FilterBase::setSampleRate (newSampleRate);

        if (newSampleRate > 0.0f)
        {
            reverbRate = newSampleRate;
            setFsFactors();

            if (muteOnChange)
                mute();
        }
    }

    void FilterReverb::setBlockSize (int newBlockSize)
    {
        cmn::FilterBase::setBlockSize (newBlockSize);
        prepareBlockSize (newBlockSize);
    }

    void FilterReverb::reset()
    {
        mute();
    }

    void FilterReverb::processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples)
    {
        // A mono block reverberates its one channel as both inputs and outputs; the right output
        // goes to the part of the output slot nobody reads.
        if (inRight == nullptr || outRight == nullptr)
        {
            for (int done = 0; done < numSamples;)
            {
                float scratchRight[64];
                const int len = std::min (64, numSamples - done);
                std::memcpy (scratchRight, inLeft + done, sizeof (float) * (size_t) len);
                processReplace (inLeft + done, scratchRight, outLeft + done, scratchRight, len);
                done += len;
            }

            return;
        }

        processReplace (inLeft, inRight, outLeft, outRight, numSamples);
    }
}
