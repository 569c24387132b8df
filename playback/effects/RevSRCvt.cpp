#include "playback/effects/RevSRCvt.h"
#include "playback/effects/RevPrimitives.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>

namespace pvl
{
    namespace
    {
        inline float zeroIfNotNormal (float v) noexcept
        {
            return (std::isnormal (v) || v == 0.0f) ? v : 0.0f;
        }

        // Roles of the four converter states.
        enum { upL = 0, upR = 1, downL = 2, downR = 3 };
    }

    float RevSRCvt::FirstOrder::process (float x) noexcept
    {
        const float y = zeroIfNotNormal (b0 * x + s);
        s = zeroIfNotNormal (b1 * x + a * y);
        return y;
    }

    void RevSRCvt::SecondOrder::design (float frequency, float shape, float sampleRate) noexcept
    {
        const float w = 6.2831855f * frequency / sampleRate;
        const float alpha = 2.0f * shape * std::sin (w);
        const float g = 1.0f / (1.0f + alpha);
        const float c = std::cos (w);
        a1 = -2.0f * c * g;
        a2 = (1.0f - alpha) * g;
        b0 = b2 = (1.0f - c) * g * 0.5f;
        b1 = (1.0f - c) * g;
    }

    float RevSRCvt::SecondOrder::process (float x) noexcept
    {
        const float y = zeroIfNotNormal (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    RevSRCvt::~RevSRCvt()
    {
        releaseStates();
    }

    void RevSRCvt::releaseStates()
    {
        for (SRC_STATE** s : { &upLeft, &upRight, &downLeft, &downRight })
            if (*s != nullptr)
                *s = src_delete (*s);
    }

    bool RevSRCvt::createStates()
    {
        upLeft = src_new (type, 1, &errorUp);
        upRight = upLeft != nullptr ? src_new (type, 1, &errorUp) : nullptr;
        downLeft = upRight != nullptr ? src_new (type, 1, &errorDown) : nullptr;
        downRight = downLeft != nullptr ? src_new (type, 1, &errorDown) : nullptr;

        if (downRight == nullptr)
        {
            std::fprintf (stderr, "src_new(): %s|%s.\n\n", "err", "err");
            releaseStates();
            return false;
        }

        return true;
    }

    void RevSRCvt::setFactor (int newFactor, int newType)
    {
        latency = 0;

        if (newFactor < 1 || newFactor > 256)
            return;

        factor = newFactor;
        type = newType;
        releaseStates();

        if (factor == 1)
            return;

        if (type == 100)
        {
            const float t = std::tan (3.14159265f / (2.0f * (float) factor));

            for (auto& f : first)
            {
                f.b0 = f.b1 = t / (t + 1.0f);
                f.a = (1.0f - t) / (t + 1.0f);
            }
        }
        else if (type == 101)
        {
            // w = pi / factor: the base rate's Nyquist frequency at the oversampled rate.
            for (auto& f : second)
                f.design (0.5f, q, (float) factor);
        }
        else if (type != 3)
        {
            if (! createStates())
                return;

            measureLatency();
        }

        reset();
    }

    int RevSRCvt::runLibrary (SRC_STATE* state, SRC_DATA& data, const float* in, float* out, int inFrames, int outFrames, double ratio)
    {
        data.data_in = in;
        data.data_out = out;
        data.input_frames = inFrames;
        data.output_frames = outFrames;
        data.end_of_input = 0;
        data.src_ratio = ratio;
        data.output_frames_gen = 0;

        if (state == nullptr || src_process (state, &data) != 0)
            return 0;

        return (int) data.output_frames_gen;
    }

    void RevSRCvt::measureLatency()
    {
        // Push silence one base-rate sample at a time until both directions deliver and settle.
        std::vector<float> upOut (static_cast<size_t> (factor) * 4, 0.0f);
        const float zero = 0.0f;
        float downOut = 0.0f;
        double count = 0.0;

        for (int step = 0; step < 100000; ++step)
        {
            const int produced = runLibrary (upLeft, upLeftData, &zero, upOut.data(), 1, factor, (double) factor);
            const int down = runLibrary (downLeft, downLeftData, upOut.data(), &downOut, produced, 1, 1.0 / (double) factor);
            count += (double) (1 - down) + (double) (factor - produced) / (double) factor;

            if (produced == factor && down == 1 && downOut == 0.0f)
                break;
        }

        latency = (int) count;
    }

    int RevSRCvt::up (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
    {
        if (n < 1)
            return 0;

        if (factor == 1)
        {
            std::memmove (outLeft, inLeft, sizeof (float) * (size_t) n);
            std::memmove (outRight, inRight, sizeof (float) * (size_t) n);
            return n;
        }

        const float* ins[2] = { inLeft, inRight };
        float* outs[2] = { outLeft, outRight };

        if (type == 3 || type == 100 || type == 101)
        {
            for (int c = 0; c < 2; ++c)
            {
                // Backwards, so that an input inside the output buffer is read before it is overwritten.
                for (int i = n; --i >= 0;)
                {
                    const float x = ins[c][i];

                    for (int k = factor; --k >= 0;)
                        outs[c][i * factor + k] = type == 3 ? x : (k == 0 ? x * (float) factor : 0.0f);
                }

                if (type == 100)
                    for (int i = 0; i < n * factor; ++i)
                        outs[c][i] = first[upL + c].process (outs[c][i]);
                else if (type == 101)
                    for (int i = 0; i < n * factor; ++i)
                        outs[c][i] = second[upL + c].process (outs[c][i]);
            }

            return n;
        }

        if (upLeft == nullptr)
            return 0;

        // The caller's input stays untouched: it is cleaned into a small buffer piece by piece.
        int produced = 0;
        SRC_STATE* states[2] = { upLeft, upRight };
        SRC_DATA* records[2] = { &upLeftData, &upRightData };

        for (int c = 0; c < 2; ++c)
        {
            int got = 0;

            for (int done = 0; done < n;)
            {
                const int len = std::min (cleanSize, n - done);

                for (int i = 0; i < len; ++i)
                    cleaned[i] = zeroIfNotNormal (ins[c][done + i]);

                got += runLibrary (states[c], *records[c], cleaned, outs[c] + got, len, n * factor - got, (double) factor);
                done += len;
            }

            for (int i = 0; i < n; ++i)
                outs[c][i] = zeroIfNotNormal (outs[c][i]);

            if (c == 0)
                produced = got;
        }

        return produced;
    }

    int RevSRCvt::down (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n)
    {
        if (n < 1)
            return 0;

        if (factor == 1)
        {
            std::memmove (outLeft, inLeft, sizeof (float) * (size_t) n);
            std::memmove (outRight, inRight, sizeof (float) * (size_t) n);
            return n;
        }

        const float* ins[2] = { inLeft, inRight };
        float* outs[2] = { outLeft, outRight };

        if (type == 3 || type == 100 || type == 101)
        {
            for (int c = 0; c < 2; ++c)
            {
                for (int i = 0; i < n; ++i)
                {
                    float kept = 0.0f;

                    for (int k = 0; k < factor; ++k)
                    {
                        float x = ins[c][i * factor + k];

                        if (type == 100)
                            x = first[downL + c].process (x);
                        else if (type == 101)
                            x = second[downL + c].process (x);

                        if (k == 0)
                            kept = x;
                    }

                    outs[c][i] = kept;
                }
            }

            return n;
        }

        if (downLeft == nullptr)
            return 0;

        int produced = 0;
        SRC_STATE* states[2] = { downLeft, downRight };
        SRC_DATA* records[2] = { &downLeftData, &downRightData };

        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < n; ++i)
                const_cast<float*> (ins[c])[i] = zeroIfNotNormal (ins[c][i]);

            const int got = runLibrary (states[c], *records[c], ins[c], outs[c], n * factor, n, 1.0 / (double) factor);

            for (int i = 0; i < n; ++i)
                outs[c][i] = zeroIfNotNormal (outs[c][i]);

            if (c == 0)
                produced = got;
        }

        return produced;
    }

    void RevSRCvt::reset()
    {
        for (auto& f : first)
            f.s = 0.0f;

        for (auto& f : second)
            f.x1 = f.x2 = f.y1 = f.y2 = 0.0f;

        if (upLeft != nullptr && upRight != nullptr && downLeft != nullptr && downRight != nullptr)
        {
            src_reset (upLeft);
            src_reset (upRight);
            src_reset (downLeft);
            src_reset (downRight);
        }
    }
}
