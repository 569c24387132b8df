#pragma once

#include <cstdint>
#include <vector>

namespace pvl
{
    /** The synthesizer's reverb: eight parallel combs and four series allpasses per side, with
        delay lengths tuned at 44100 Hz and scaled to the sample rate. A DC offset of 1e−8 added
        at the input and removed at the output keeps the recursive filters away from denormals. */
    struct SfReverb
    {
        struct Comb
        {
            float feedback = 0, filterStore = 0, damp1 = 0, damp2 = 0;
            std::vector<float> buffer;
            int32_t size = 0, index = 0;
        };
        struct Allpass
        {
            float feedback = 0.5f;
            std::vector<float> buffer;
            int32_t size = 0, index = 0;
        };

        enum Flags : int { setRoomSize = 1, setDamping = 2, setWidth = 4, setLevel = 8, setAll = 15 };

        float roomSize = 0, damp = 0, wet = 0, wet1 = 0, wet2 = 0, width = 0;
        float gain = 0.015f;
        Comb combL[8], combR[8];
        Allpass allpassL[4], allpassR[4];

        /** A reverb for the rate with room size 0.5, damping 0.2, width 1, level 1; none on failure. */
        static SfReverb* create (float sampleRate) noexcept;
        static void destroy (SfReverb* reverb) noexcept;

        void set (int flags, float roomSize, float damping, float width, float level) noexcept;
        void reset() noexcept;
        /** Reallocates the delay lines for a rate, keeping the settings. */
        bool setSampleRate (float sampleRate) noexcept;
        /** One 64-sample block, written over the outputs. */
        void processReplace (const float* in, float* left, float* right) noexcept;
        /** One 64-sample block, added into the outputs. */
        void processMix (const float* in, float* left, float* right) noexcept;

    private:
        template <bool mix> void process (const float* in, float* left, float* right) noexcept;
    };
}
