#include "playback/synth/soundfont/SfRenderVoice.h"

#include "playback/synth/soundfont/SfGen.h"
#include "playback/synth/soundfont/SoundFontSample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace pvl
{
    namespace
    {
        alignas (16) float cubicTable[256][4];
        float linearTable[256][2];
        float sincTable[256][7];

        void fillInterpolationTables()
        {
            for (int i = 0; i < 256; ++i)
            {
                const double x = i / 256.0;
                cubicTable[i][0] = (float) (x * (-0.5 + x * (1.0 - 0.5 * x)));
                cubicTable[i][1] = (float) (1.0 + x * x * (1.5 * x - 2.5));
                cubicTable[i][2] = (float) (x * (0.5 + x * (2.0 - 1.5 * x)));
                cubicTable[i][3] = (float) (0.5 * x * x * (x - 1.0));
                linearTable[i][0] = (float) (1.0 - x);
                linearTable[i][1] = (float) x;
                for (int k = 0; k < 7; ++k)
                {
                    const double t = k - 3.5 + (255 - i) / 256.0;
                    sincTable[i][k] = std::abs (t) <= 1e-6 ? 1.0f
                        : (float) (std::sin (M_PI * t) / (M_PI * t) * 0.5 * (1.0 + std::cos (2.0 * M_PI * t / 7.0)));
                }
            }
        }

        /** Four consecutive points weighted by one cubic row, summed as (0 + 2) + (1 + 3). */
        inline float cubicPoint (const int16_t* p, const float* c) noexcept
        {
           #if defined (__SSE2__)
            const __m128i s = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p));
            const __m128 f = _mm_cvtepi32_ps (_mm_srai_epi32 (_mm_unpacklo_epi16 (s, s), 16));
            const __m128 m = _mm_mul_ps (f, _mm_load_ps (c));
            const __m128 h = _mm_add_ps (m, _mm_movehl_ps (m, m));
            return _mm_cvtss_f32 (_mm_add_ss (h, _mm_shuffle_ps (h, h, 1)));
           #else
            return (c[0] * (float) p[0] + c[2] * (float) p[2]) + (c[1] * (float) p[1] + c[3] * (float) p[3]);
           #endif
        }

        /** The convex curve of a modulation envelope's attack at level v (0..1): the curve's
            table read between its entries, so that the rise is smooth. */
        inline float convexAttack (float v) noexcept
        {
            const float x = std::clamp (v, 0.0f, 1.0f) * 127.0f;
            const auto j = std::min ((int) x, 126);
            const float lo = sfConvex ((float) j), hi = sfConvex ((float) (j + 1));
            return lo + (hi - lo) * (x - (float) j);
        }

        constexpr uint32_t foreverBlocks = 4294967295u;

        // Bounds the fixed-point step; no sensible pitch comes near it.
        constexpr float maxPhaseIncrement = 65536.0f;

        void stepEnvelope (SfEnvelope& env, bool decayRule) noexcept
        {
            while (env.section < SfEnvelope::finished && env.count >= env.data[env.section].count)
            {
                if (decayRule && env.section == SfEnvelope::decay)
                    env.value = env.data[SfEnvelope::decay].min * env.data[SfEnvelope::decay].coeff;
                ++env.section;
                env.count = 0;
            }
            const auto& s = env.data[env.section];
            float v = s.coeff * env.value + s.incr;
            if (v < s.min)
            {
                v = s.min;
                env.section = std::min (env.section + 1, (int32_t) SfEnvelope::finished);
                env.count = 0;
            }
            else if (v > s.max)
            {
                v = s.max;
                env.section = std::min (env.section + 1, (int32_t) SfEnvelope::finished);
                env.count = 0;
            }
            env.value = v;
            ++env.count;
        }

        void stepLfo (SfLfo& lfo, uint32_t tick) noexcept
        {
            if (tick < lfo.delay)
                return;
            lfo.value += lfo.incr;
            if (lfo.value > 1.0f)
            {
                lfo.incr = -lfo.incr;
                lfo.value = 2.0f - lfo.value;
            }
            else if (lfo.value < -1.0f)
            {
                lfo.incr = -lfo.incr;
                lfo.value = -2.0f - lfo.value;
            }
        }

        void setFixedSections (SfEnvelope& env) noexcept
        {
            env.data[SfEnvelope::sustain] = { foreverBlocks, 1.0f, 0.0f, -1.0f, 2.0f };
            env.data[SfEnvelope::finished] = { foreverBlocks, 0.0f, 0.0f, -1.0f, 1.0f };
        }
    }

    void SfRenderVoice::initTables()
    {
        static std::once_flag once;
        std::call_once (once, fillInterpolationTables);
    }

    void SfRenderVoice::clear() noexcept
    {
        *this = SfRenderVoice();
        setFixedSections (volEnv);
        setFixedSections (modEnv);
    }

    void SfRenderVoice::reset() noexcept
    {
        ticks = 0;
        noteOffTicks = 0;
        for (auto* env : { &volEnv, &modEnv })
        {
            env->section = SfEnvelope::delay;
            env->count = 0;
            env->value = 0.0f;
        }
        modLfo.value = 0.0f;
        vibLfo.value = 0.0f;
        amp = 0.0f;
        filter.hist1 = filter.hist2 = 0.0f;
        filter.startup = 1;
        filter.lastCutoffHz = -1.0f;
        hasLooped = 0;
        sanityFlags |= sanityStartOn;
    }

    void SfRenderVoice::noteOff (uint32_t minTicks) noexcept
    {
        if (minTicks > ticks)
        {
            noteOffTicks = minTicks;
            return;
        }
        noteOffTicks = 0;

        if (volEnv.section == SfEnvelope::attack && volEnv.value > 0.0f)
        {
            // Continue the release from the same loudness: the attack is linear in amplitude,
            // the release linear in decibels.
            const float lfo = -modLfo.value * modLfoToVolume;
            const float a = volEnv.value * std::pow (10.0f, lfo / -200.0f);
            const float v = -((-200.0f * std::log (a) / std::log (10.0f) - lfo) / 960.0f - 1.0f);
            volEnv.value = std::clamp (v, 0.0f, 1.0f);
        }
        // The modulation envelope's release likewise continues from the level its convex attack
        // had reached, not from the linear value under the curve.
        if (modEnv.section == SfEnvelope::attack)
            modEnv.value = convexAttack (modEnv.value);
        for (auto* env : { &volEnv, &modEnv })
        {
            env->section = SfEnvelope::release;
            env->count = 0;
        }
    }

    void SfRenderVoice::voiceOff() noexcept
    {
        for (auto* env : { &volEnv, &modEnv })
        {
            env->section = SfEnvelope::finished;
            env->count = 0;
        }
    }

    void SfRenderVoice::setEnvelopeSection (int envelope, int section, uint32_t count, float coeff, float incr, float min, float max) noexcept
    {
        if (section < 0 || section > 6)
            return;
        auto& env = envelope == 0 ? volEnv : modEnv;
        env.data[section] = { count, coeff, incr, min, max };
    }

    void SfRenderVoice::setSample (SoundFontSample* s) noexcept
    {
        sample = s;
        if (s != nullptr)
            sanityFlags |= sanityStartOn;
    }

    void SfRenderVoice::setPositions (int which, int value) noexcept
    {
        switch (which)
        {
            case 0:  start = value; break;
            case 1:  end = value; break;
            case 2:  loopStart = value; break;
            default: loopEnd = value; break;
        }
        sanityFlags |= sanityCheck;
    }

    void SfRenderVoice::setSampleMode (int mode) noexcept
    {
        sampleMode = mode;
        sanityFlags |= sanityCheck;
    }

    void SfRenderVoice::setSynthGain (float gain) noexcept
    {
        synthGain = gain;
        noiseFloorAmp = noiseFloorAmpLoop = 0.00003f / gain;
        sanityFlags |= sanityCheck;
    }

    void SfRenderVoice::setFilterFc (float cents) noexcept
    {
        filter.cutoffCents = cents;
        filter.lastCutoffHz = -1.0f;
    }

    void SfRenderVoice::setFilterQ (float dB) noexcept
    {
        filter.qLinear = std::pow (10.0f, dB / 20.0f);
        filter.gain = 1.0f / std::sqrt (filter.qLinear);
        filter.lastCutoffHz = -1.0f;
    }

    void SfRenderVoice::setBufferAmp (int index, float value) noexcept
    {
        if (index < 0 || index >= maxBuffers)
            return;
        while ((int) bufferCount <= index)
        {
            buffers[bufferCount] = { 0.0f, (int32_t) bufferCount };
            ++bufferCount;
        }
        buffers[index].amp = value;
    }

    void SfRenderVoice::setBufferMapping (int index, int value) noexcept
    {
        if (index < 0 || index >= maxBuffers)
            return;
        while ((int) bufferCount <= index)
        {
            buffers[bufferCount] = { 0.0f, (int32_t) bufferCount };
            ++bufferCount;
        }
        buffers[index].mapping = value;
    }

    //==============================================================================
    void SfRenderVoice::sanityCheckPositions() noexcept
    {
        const int S = sample->start, E = sample->end;
        start = std::clamp (start, S, E);
        end = std::clamp (end, S, E);
        if (start > end)
            std::swap (start, end);
        if (start == end)
        {
            voiceOff();
            return;
        }

        if (sampleMode == 1 || sampleMode == 3)
        {
            loopStart = std::clamp (loopStart, S, E + 1);
            loopEnd = std::clamp (loopEnd, S, E + 1);
            if (loopStart > loopEnd)
                std::swap (loopStart, loopEnd);
            if (loopEnd < loopStart + 2)
                sampleMode = 0;
            if (loopStart >= sample->loopStart && loopEnd <= sample->loopEnd)
            {
                if (sample->noiseFloorValid && sampleMode == 1)
                    noiseFloorAmpLoop = (float) (sample->noiseFloorAmp / synthGain);
                else
                    noiseFloorAmpLoop = noiseFloorAmp;
            }
        }

        if ((sanityFlags & sanityStartOn) != 0)
        {
            if (E + 1 - S < 2 && (sampleMode == 1 || sampleMode == 3))
                sampleMode = 0;
            phase = (uint64_t) (uint32_t) start << 32;
        }

        if (sampleMode == 1 || (sampleMode == 3 && volEnv.section < SfEnvelope::release))
            if ((int64_t) (phase >> 32) >= loopEnd)
                phase = (uint64_t) (uint32_t) loopStart << 32;

        sanityFlags = 0;
    }

    int SfRenderVoice::computeAmplitude() noexcept
    {
        const float lfoVolume = modLfo.value * modLfoToVolume;
        float a;
        if (volEnv.section == SfEnvelope::delay)
            return -1;
        if (volEnv.section == SfEnvelope::attack)
        {
            a = sfAttenuationToAmp (attenuation) * sfCentibelsToAmp (-lfoVolume) * volEnv.value;
        }
        else
        {
            a = sfAttenuationToAmp (attenuation) * sfCentibelsToAmp (960.0f * (1.0f - volEnv.value) - lfoVolume);
            const float floor = hasLooped != 0 ? noiseFloorAmpLoop : noiseFloorAmp;
            if (floor > volEnv.value * sfAttenuationToAmp (minAttenuation))
                return 0;
        }
        ampIncr = (a - amp) / (float) sfBlockSize;
        if (amp == 0.0f && ampIncr == 0.0f)
            return -1;
        return 1;
    }

    int SfRenderVoice::interpolate (const int16_t* d) noexcept
    {
        switch (interpolation)
        {
            case interpolationNone:    return interpolateWith<interpolationNone> (d);
            case interpolationLinear:  return interpolateWith<interpolationLinear> (d);
            case interpolationSeventh: return interpolateWith<interpolationSeventh> (d);
            default:                   return interpolateWith<interpolationFourth> (d);
        }
    }

    template <int method>
    int SfRenderVoice::interpolateWith (const int16_t* d) noexcept
    {
        const uint64_t step = (uint64_t) (phaseIncr * 4294967296.0);
        const bool looping = isLooping != 0;
        const int64_t last = looping ? (int64_t) loopEnd - 1 : (int64_t) end;
        const int64_t sampleLast = sample->end;
        const int64_t loopLength = (int64_t) loopEnd - loopStart;
        constexpr uint64_t half = (method == interpolationNone || method == interpolationSeventh) ? 0x80000000ull : 0;
        // Points read directly need these many neighbours inside start..last.
        constexpr int before = method == interpolationSeventh ? 3 : method == interpolationFourth ? 1 : 0;
        constexpr int after = method == interpolationSeventh ? 3 : method == interpolationFourth ? 2 : method == interpolationLinear ? 1 : 0;

        // Points outside start..last are replaced by the edge points, read within the data.
        auto at = [&] (int64_t k) noexcept -> float
        {
            return (float) d[std::clamp<int64_t> (k, 0, sampleLast)];
        };
        auto point = [&] (int64_t k) noexcept -> float
        {
            const int64_t s = hasLooped != 0 ? loopStart : start;
            if (k < s)
                return hasLooped != 0 ? at (loopEnd - (s - k)) : at (start);
            if (k > last)
                return looping ? at (loopStart + (k - last - 1)) : at (end);
            return at (k);
        };

        float a = amp;
        const float da = ampIncr;
        uint64_t ph = phase;
        int n = 0;
        float* out = output;
        int64_t s = hasLooped != 0 ? loopStart : start;

        while (n < sfBlockSize)
        {
            // The run whose points all lie inside start..last, without edge checks per point.
            const int64_t fastFirst = s + before, fastLast = last - after;
            for (; n < sfBlockSize; ++n)
            {
                const uint64_t pos = ph + half;
                const int64_t i = (int64_t) (pos >> 32);
                if (i > fastLast || i < fastFirst)
                    break;
                const int16_t* p = d + i - before;
                const int row = (int) ((pos >> 24) & 0xff);
                float v;
                if constexpr (method == interpolationNone)
                    v = p[0];
                else if constexpr (method == interpolationLinear)
                    v = linearTable[row][0] * p[0] + linearTable[row][1] * p[1];
                else if constexpr (method == interpolationSeventh)
                {
                    const float* c = sincTable[row];
                    v = c[0] * p[0] + c[1] * p[1] + c[2] * p[2] + c[3] * p[3] + c[4] * p[4] + c[5] * p[5] + c[6] * p[6];
                }
                else
                {
                    v = cubicPoint (p, cubicTable[row]);
                }
                out[n] = v * a;
                a += da;
                ph += step;
            }
            if (n >= sfBlockSize)
                break;

            const uint64_t pos = ph + half;
            const int64_t i = (int64_t) (pos >> 32);
            if (i > last)
            {
                if (looping && loopLength > 0)
                {
                    const int64_t wraps = (i - last - 1) / loopLength + 1;
                    ph -= (uint64_t) (wraps * loopLength) << 32;
                    hasLooped = 1;
                    s = loopStart;
                    continue;
                }
                break;
            }
            const int row = (int) ((pos >> 24) & 0xff);
            float v;
            if (i - before >= s && i + after <= last)
            {
                const int16_t* p = d + i - before;
                if constexpr (method == interpolationNone)
                    v = p[0];
                else if constexpr (method == interpolationLinear)
                    v = linearTable[row][0] * p[0] + linearTable[row][1] * p[1];
                else if constexpr (method == interpolationSeventh)
                {
                    const float* c = sincTable[row];
                    v = c[0] * p[0] + c[1] * p[1] + c[2] * p[2] + c[3] * p[3] + c[4] * p[4] + c[5] * p[5] + c[6] * p[6];
                }
                else
                {
                    const float* c = cubicTable[row];
                    v = c[0] * p[0] + c[1] * p[1] + c[2] * p[2] + c[3] * p[3];
                }
            }
            else
            {
                if constexpr (method == interpolationNone)
                    v = at (i);
                else if constexpr (method == interpolationLinear)
                    v = linearTable[row][0] * at (i) + linearTable[row][1] * point (i + 1);
                else if constexpr (method == interpolationSeventh)
                {
                    v = 0.0f;
                    for (int k = 0; k < 7; ++k)
                        v += sincTable[row][k] * point (i - 3 + k);
                }
                else
                {
                    const float* c = cubicTable[row];
                    v = c[0] * point (i - 1) + c[1] * point (i) + c[2] * point (i + 1) + c[3] * point (i + 2);
                }
            }
            out[n++] = v * a;
            a += da;
            ph += step;
        }

        phase = ph;
        amp = a;
        return n;
    }

    void SfRenderVoice::updateFilter (float modulationCents) noexcept
    {
        float f = sfCentsToHzExact (std::clamp (filter.cutoffCents + modulationCents, 1500.0f, 13500.0f));
        f = std::max (std::min (f, 0.45f * outputRate), 5.0f);
        if (std::abs (f - filter.lastCutoffHz) <= 0.01f)
            return;
        filter.lastCutoffHz = f;
        const float w = 2.0f * (float) M_PI * f / outputRate;
        const float sinW = std::sin (w), cosW = std::cos (w);
        const float alpha = sinW / (2.0f * filter.qLinear);
        const float k = 1.0f / (1.0f + alpha);
        const float a1 = -2.0f * cosW * k;
        const float a2 = (1.0f - alpha) * k;
        const float b1 = (1.0f - cosW) * k * filter.gain;
        const float b0b2 = b1 * 0.5f;

        if (filter.startup != 0)
        {
            filter.a1 = a1;
            filter.a2 = a2;
            filter.b1 = b1;
            filter.b0b2 = b0b2;
            filter.incrCount = 0;
            filter.startup = 0;
            return;
        }
        filter.a1Incr = (a1 - filter.a1) / sfBlockSize;
        filter.a2Incr = (a2 - filter.a2) / sfBlockSize;
        filter.b1Incr = (b1 - filter.b1) / sfBlockSize;
        filter.b0b2Incr = (b0b2 - filter.b0b2) / sfBlockSize;
        filter.incrCount = sfBlockSize;
        filter.compensate = 0;
        if (std::abs (filter.b0b2) > 0.0001f)
        {
            const float ratio = b0b2 / filter.b0b2;
            filter.compensate = (ratio < 0.5f || ratio > 2.0f) ? 1 : 0;
        }
    }

    void SfRenderVoice::applyFilter (float* x, int n) noexcept
    {
        // Coefficients and history in locals: the output pointer could alias them otherwise,
        // and every sample would reload them.
        auto& f = filter;
        if (std::abs (f.hist1) < 1e-20f)
            f.hist1 = 0.0f;
        float h1 = f.hist1, h2 = f.hist2;
        float b0b2 = f.b0b2, b1 = f.b1, a1 = f.a1, a2 = f.a2;
        int i = 0;
        if (f.incrCount > 0)
        {
            const float db0b2 = f.b0b2Incr, db1 = f.b1Incr, da1 = f.a1Incr, da2 = f.a2Incr;
            const bool compensate = f.compensate != 0;
            int count = f.incrCount;
            for (; i < n && count > 0; ++i)
            {
                const float w = (x[i] - a2 * h2) - a1 * h1;
                x[i] = b0b2 * (w + h2) + b1 * h1;
                h2 = h1;
                h1 = w;
                --count;
                const float old = b0b2;
                a1 += da1;
                a2 += da2;
                b1 += db1;
                b0b2 += db0b2;
                if (compensate && std::abs (b0b2) > 0.001f)
                {
                    const float scale = old / b0b2;
                    h1 *= scale;
                    h2 *= scale;
                }
            }
            f.incrCount = count;
        }
        // Constant coefficients: two samples per step, the second written directly in terms of
        // the history before the first, so that the recursion waits once per pair.
        const float c1 = a1 * a1 - a2, c2 = a1 * a2;
        for (; i + 1 < n; i += 2)
        {
            const float x0 = x[i], x1 = x[i + 1];
            const float w0 = (x0 - a2 * h2) - a1 * h1;
            const float w1 = ((x1 - a1 * x0) + c2 * h2) + c1 * h1;
            x[i] = b0b2 * (w0 + h2) + b1 * h1;
            x[i + 1] = b0b2 * (w1 + h1) + b1 * w0;
            h2 = w0;
            h1 = w1;
        }
        for (; i < n; ++i)
        {
            // The term of the older history first: only the last multiply-subtract waits for
            // the previous sample.
            const float w = (x[i] - a2 * h2) - a1 * h1;
            x[i] = b0b2 * (w + h2) + b1 * h1;
            h2 = h1;
            h1 = w;
        }
        f.hist1 = h1;
        f.hist2 = h2;
        f.b0b2 = b0b2;
        f.b1 = b1;
        f.a1 = a1;
        f.a2 = a2;
    }

    int SfRenderVoice::renderBlock (float* block) noexcept
    {
        if (sample == nullptr)
            return 0;
        if (sanityFlags != 0)
        {
            sanityCheckPositions();
            if (sanityFlags != 0)   // an empty range ended the voice
                return 0;
        }
        if (noteOffTicks != 0 && ticks >= noteOffTicks)
            noteOff (0);

        const uint32_t t = ticks;
        ticks += sfBlockSize;

        stepEnvelope (volEnv, true);
        if (volEnv.section == SfEnvelope::finished)
            return 0;
        stepEnvelope (modEnv, false);
        stepLfo (modLfo, t);
        stepLfo (vibLfo, t);

        const int ampResult = computeAmplitude();
        if (ampResult <= 0)
            return ampResult;

        // The modulation envelope rises in a convex curve (SoundFont 2.01, attackModEnv): applied
        // to cents, its attack is then nominally linear in frequency.
        const float modEnvValue = modEnv.section == SfEnvelope::attack ? convexAttack (modEnv.value) : modEnv.value;
        const float cents = pitch + modLfo.value * modLfoToPitch + vibLfo.value * vibLfoToPitch + modEnvValue * modEnvToPitch;
        phaseIncr = sfCentsToHzExact (cents) / rootPitchHz;
        if (phaseIncr == 0.0f || ! std::isfinite (phaseIncr))
            phaseIncr = 1.0f;
        phaseIncr = std::min (phaseIncr, maxPhaseIncrement);
        isLooping = (sampleMode == 1 || (sampleMode == 3 && volEnv.section < SfEnvelope::release)) ? 1 : 0;

        const int16_t* data = sample->getData();
        if (data == nullptr)
            return 0;
        output = block;
        const int count = interpolate (data);
        if (count == 0)
            return 0;

        updateFilter (modLfo.value * modLfoToFc + modEnvValue * modEnvToFc);
        applyFilter (block, count);
        return count;
    }

    void SfRenderVoice::mixBuffers (const float* samples, int n, float* const* outputs, int outputCount) const noexcept
    {
        if (n <= 0 || bufferCount == 0 || outputCount <= 0)
            return;
        auto usable = [&] (uint32_t b) noexcept
        {
            const auto& buf = buffers[b];
            return buf.mapping >= 0 && buf.mapping < outputCount && outputs[buf.mapping] != nullptr && buf.amp != 0.0f;
        };
        for (uint32_t b = 0; b < bufferCount; ++b)
        {
            if (! usable (b))
                continue;
            const float g = buffers[b].amp;
            float* out = outputs[buffers[b].mapping];
            if (b + 1 < bufferCount && usable (b + 1) && buffers[b + 1].amp == g)
            {
                float* out2 = outputs[buffers[b + 1].mapping];
                for (int i = 0; i < n; ++i)
                {
                    const float v = g * samples[i];
                    out[i] += v;
                    out2[i] += v;
                }
                ++b;
            }
            else
            {
                for (int i = 0; i < n; ++i)
                    out[i] += g * samples[i];
            }
        }
    }
}
