#include "playback/synth/soundfont/SfChorus.h"

#include "playback/synth/soundfont/SfRenderVoice.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace pvl
{
    namespace
    {
        constexpr int positionOffset = 3 * 2048 * 128;   // keeps read positions positive
        constexpr float minSpeedHz = 0.29f;
    }

    SfChorus* SfChorus::create (float rate) noexcept
    {
        auto* c = new (std::nothrow) SfChorus();
        if (c == nullptr)
            return nullptr;
        c->sampleRate = rate;
        for (int k = 0; k < 5; ++k)
            for (int j = 0; j < 128; ++j)
            {
                const double t = j / 128.0 + k - 2.5;
                c->sinc[k][j] = std::abs (t) < 1e-6 ? 1.0f
                    : (float) (0.5 * (1.0 + std::cos (2.0 * M_PI * t / 5.0))) * (float) (std::sin (M_PI * t) / (M_PI * t));
            }
        try
        {
            // Room for the longest period the speed limits allow.
            c->modTable.assign ((size_t) std::max (1, (int) (rate / minSpeedHz) + 1), 0);
        }
        catch (const std::bad_alloc&)
        {
            delete c;
            return nullptr;
        }
        c->reset();
        return c;
    }

    void SfChorus::destroy (SfChorus* chorus) noexcept  { delete chorus; }

    void SfChorus::reset() noexcept
    {
        std::fill (std::begin (buffer), std::end (buffer), 0.0f);
        type = 0;
        taps = 3;
        level = 2.0f;
        speedHz = 0.3f;
        depthMs = 8.0f;
        rebuild();
    }

    void SfChorus::set (int flags, int newTaps, float newLevel, float speed, float depth, int newType) noexcept
    {
        if ((flags & setTaps) != 0)  taps = newTaps;
        if ((flags & setLevel) != 0) level = newLevel;
        if ((flags & setSpeed) != 0) speedHz = speed;
        if ((flags & setDepth) != 0) depthMs = depth;
        if ((flags & setType) != 0)  type = newType;

        taps = std::clamp (taps, 0, maxTaps);
        if (! (speedHz >= minSpeedHz)) speedHz = minSpeedHz;
        if (speedHz > 5.0f)            speedHz = 5.0f;
        if (! (depthMs >= 0.0f))       depthMs = 0.0f;
        if (! (level >= 0.0f))         level = 0.0f;
        if (level > 10.0f)             level = 0.1f;
        rebuild();
    }

    void SfChorus::rebuild() noexcept
    {
        period = std::clamp ((int) (sampleRate / speedHz), 1, (int) modTable.size());
        const int depth = std::min ((int) (depthMs / 1000.0f * sampleRate), delayLength);
        if (type != 1)
            type = 0;
        if (type == 0)
        {
            for (int i = 0; i < period; ++i)
                modTable[(size_t) i] = (int) ((1.0 + std::sin (2.0 * M_PI * i / period)) * depth / 2.0 * 128.0) - positionOffset;
        }
        else
        {
            for (int i = 0, j = period - 1; i <= j; ++i, --j)
            {
                const int v = (int) (i * 2.0 / period * depth * 128.0 + 0.5) - positionOffset;
                modTable[(size_t) i] = v;
                modTable[(size_t) j] = v;
            }
        }
        for (int k = 0; k < taps; ++k)
            phase[k] = (int) ((int64_t) period * k / std::max (1, taps));
        counter = 0;
    }

    template <bool mix>
    void SfChorus::process (const float* in, float* left, float* right) noexcept
    {
        for (int s = 0; s < sfBlockSize; ++s)
        {
            buffer[counter] = in[s];
            float sum = 0.0f;
            for (int k = 0; k < taps; ++k)
            {
                const int p = 128 * counter - modTable[(size_t) phase[k]];
                const int whole = p / 128;
                const int frac = p & 127;
                for (int m = 0; m < 5; ++m)
                    sum += buffer[(whole - m) & (delayLength - 1)] * sinc[m][frac];
                if (++phase[k] >= period)
                    phase[k] = 0;
            }
            const float out = sum * level;
            if constexpr (mix)
            {
                left[s] += out;
                right[s] += out;
            }
            else
            {
                left[s] = out;
                right[s] = out;
            }
            counter = (counter + 1) & (delayLength - 1);
        }
    }

    void SfChorus::processReplace (const float* in, float* left, float* right) noexcept  { process<false> (in, left, right); }
    void SfChorus::processMix (const float* in, float* left, float* right) noexcept      { process<true> (in, left, right); }
}
