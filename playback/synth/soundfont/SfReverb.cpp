#include "playback/synth/soundfont/SfReverb.h"

#include "playback/synth/soundfont/SfRenderVoice.h"

#include <algorithm>
#include <new>

namespace pvl
{
    namespace
    {
        constexpr int combLengths[8] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
        constexpr int allpassLengths[4] = { 556, 441, 341, 225 };
        constexpr int stereoSpread = 23;
        constexpr float dcOffset = 1e-8f;
    }

    SfReverb* SfReverb::create (float sampleRate) noexcept
    {
        auto* r = new (std::nothrow) SfReverb();
        if (r == nullptr)
            return nullptr;
        if (! r->setSampleRate (sampleRate))
        {
            delete r;
            return nullptr;
        }
        for (int i = 0; i < 4; ++i)
            r->allpassL[i].feedback = r->allpassR[i].feedback = 0.5f;
        r->gain = 0.015f;
        r->set (setAll, 0.5f, 0.2f, 1.0f, 1.0f);
        return r;
    }

    void SfReverb::destroy (SfReverb* reverb) noexcept   { delete reverb; }

    bool SfReverb::setSampleRate (float sampleRate) noexcept
    {
        const double scale = sampleRate / 44100.0;
        try
        {
            for (int i = 0; i < 8; ++i)
            {
                for (auto* c : { &combL[i], &combR[i] })
                {
                    const int length = std::max (1, (int) ((combLengths[i] + (c == &combR[i] ? stereoSpread : 0)) * scale));
                    c->buffer.assign ((size_t) length, 0.0f);
                    c->size = length;
                    c->index = 0;
                    c->filterStore = 0.0f;
                }
            }
            for (int i = 0; i < 4; ++i)
            {
                for (auto* a : { &allpassL[i], &allpassR[i] })
                {
                    const int length = std::max (1, (int) ((allpassLengths[i] + (a == &allpassR[i] ? stereoSpread : 0)) * scale));
                    a->buffer.assign ((size_t) length, 0.0f);
                    a->size = length;
                    a->index = 0;
                }
            }
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        reset();
        return true;
    }

    void SfReverb::set (int flags, float newRoomSize, float damping, float newWidth, float level) noexcept
    {
        if ((flags & setRoomSize) != 0)
            roomSize = newRoomSize * 0.28f + 0.7f;
        if ((flags & setDamping) != 0)
            damp = damping;
        if ((flags & setWidth) != 0)
            width = newWidth;
        if ((flags & setLevel) != 0)
            wet = std::clamp (level, 0.0f, 1.0f) * 3.0f;
        wet1 = wet * (width / 2.0f + 0.5f);
        wet2 = wet * ((1.0f - width) / 2.0f);
        for (int i = 0; i < 8; ++i)
            for (auto* c : { &combL[i], &combR[i] })
            {
                c->feedback = roomSize;
                c->damp1 = damp;
                c->damp2 = 1.0f - damp;
            }
    }

    void SfReverb::reset() noexcept
    {
        for (int i = 0; i < 8; ++i)
        {
            std::fill (combL[i].buffer.begin(), combL[i].buffer.end(), dcOffset);
            std::fill (combR[i].buffer.begin(), combR[i].buffer.end(), dcOffset);
        }
        for (int i = 0; i < 4; ++i)
        {
            std::fill (allpassL[i].buffer.begin(), allpassL[i].buffer.end(), dcOffset);
            std::fill (allpassR[i].buffer.begin(), allpassR[i].buffer.end(), dcOffset);
        }
    }

    template <bool mix>
    void SfReverb::process (const float* in, float* left, float* right) noexcept
    {
        for (int k = 0; k < sfBlockSize; ++k)
        {
            const float input = (2.0f * in[k] + dcOffset) * gain;
            float sumL = 0.0f, sumR = 0.0f;
            for (int i = 0; i < 8; ++i)
            {
                for (int side = 0; side < 2; ++side)
                {
                    auto& c = side == 0 ? combL[i] : combR[i];
                    const float y = c.buffer[(size_t) c.index];
                    c.filterStore = y * c.damp2 + c.filterStore * c.damp1;
                    c.buffer[(size_t) c.index] = input + c.filterStore * c.feedback;
                    if (++c.index >= c.size)
                        c.index = 0;
                    (side == 0 ? sumL : sumR) += y;
                }
            }
            for (int i = 0; i < 4; ++i)
            {
                for (int side = 0; side < 2; ++side)
                {
                    auto& a = side == 0 ? allpassL[i] : allpassR[i];
                    float& x = side == 0 ? sumL : sumR;
                    const float b = a.buffer[(size_t) a.index];
                    a.buffer[(size_t) a.index] = b * a.feedback + x;
                    if (++a.index >= a.size)
                        a.index = 0;
                    x = b - x;
                }
            }
            const float l = sumL - dcOffset, r = sumR - dcOffset;
            const float outL = l * wet1 + r * wet2;
            const float outR = r * wet1 + l * wet2;
            if constexpr (mix)
            {
                left[k] += outL;
                right[k] += outR;
            }
            else
            {
                left[k] = outL;
                right[k] = outR;
            }
        }
    }

    void SfReverb::processReplace (const float* in, float* left, float* right) noexcept  { process<false> (in, left, right); }
    void SfReverb::processMix (const float* in, float* left, float* right) noexcept      { process<true> (in, left, right); }
}
