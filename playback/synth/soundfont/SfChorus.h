#pragma once

#include <cstdint>
#include <vector>

namespace pvl
{
    /** The synthesizer's chorus: a 2048-sample delay line read by up to 99 modulated taps with
        windowed-sinc fractional reads; the same output goes to both sides. */
    struct SfChorus
    {
        enum Flags : int { setTaps = 1, setLevel = 2, setSpeed = 4, setDepth = 8, setType = 16 };
        static constexpr int delayLength = 2048;
        static constexpr int maxTaps = 99;

        int32_t type = 0;
        float depthMs = 8, level = 2, speedHz = 0.3f;
        int32_t taps = 3;
        float buffer[delayLength] = {};
        int32_t counter = 0;
        int32_t phase[maxTaps] = {};
        int32_t period = 1;
        std::vector<int32_t> modTable;
        float sampleRate = 44100;
        float sinc[5][128] = {};

        /** A chorus for the rate with the default settings; none on failure. */
        static SfChorus* create (float sampleRate) noexcept;
        static void destroy (SfChorus* chorus) noexcept;

        void reset() noexcept;
        void set (int flags, int taps, float level, float speed, float depth, int type) noexcept;
        void processReplace (const float* in, float* left, float* right) noexcept;
        void processMix (const float* in, float* left, float* right) noexcept;

    private:
        void rebuild() noexcept;
        template <bool mix> void process (const float* in, float* left, float* right) noexcept;
    };
}
