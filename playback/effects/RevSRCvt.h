#pragma once

#include <samplerate.h>

namespace pvl
{
    /** The oversampling converter of the reverb engine: up by an integer factor before the
        reverb core and back down after it.

        Types 3 (sample repeat / pick), 100 (zero-stuffing with a first-order low-pass) and 101
        (zero-stuffing with a second-order low-pass) are computed here; any other type uses the
        libsamplerate converter of that number. Factor 1 copies whatever the type.
    */
    class RevSRCvt
    {
    public:
        /** The shape value of the second-order low-pass, 1 / sqrt 3. */
        static constexpr float lowPassQ = 0.57735026f;

        RevSRCvt() = default;
        virtual ~RevSRCvt();

        /** Reconfigures for a factor of 1 to 256 and a converter type; other factors change nothing
            but the latency, which restarts at 0. */
        void setFactor (int newFactor, int newType);

        int getFactor() const noexcept              { return factor; }
        int getType() const noexcept                { return type; }
        int getLatency() const noexcept             { return latency; }

        /** Writes n x factor samples per channel from n; returns the count produced. */
        int up (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n);

        /** Reads n x factor samples per channel and writes n; returns the count produced. On the
            libsamplerate path the input (the engine's own slot) is cleaned of non-normal values in place. */
        int down (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n);

        /** Clears every filter memory and resets the libsamplerate states. */
        void reset();

        /** True for the types handled by libsamplerate. */
        static bool isLibraryType (int type) noexcept   { return type != 3 && type != 100 && type != 101; }

    private:
        struct FirstOrder
        {
            float b0 = 0.0f, b1 = 0.0f, a = 0.0f, s = 0.0f;
            float process (float x) noexcept;
        };

        struct SecondOrder
        {
            float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
            float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
            void design (float frequency, float q, float sampleRate) noexcept;
            float process (float x) noexcept;
        };

        void releaseStates();
        bool createStates();
        void measureLatency();
        int runLibrary (SRC_STATE* state, SRC_DATA& data, const float* in, float* out, int inFrames, int outFrames, double ratio);

        int factor = 1;
        int type = 101;
        int latency = 0;

        SRC_STATE* upLeft = nullptr;
        SRC_STATE* upRight = nullptr;
        SRC_STATE* downLeft = nullptr;
        SRC_STATE* downRight = nullptr;
        SRC_DATA upLeftData {}, upRightData {}, downLeftData {}, downRightData {};
        int errorUp = 0, errorDown = 0;

        FirstOrder first[4];
        SecondOrder second[4];
        float q = lowPassQ;

        static constexpr int cleanSize = 256;
        float cleaned[cleanSize] {};
    };
}
