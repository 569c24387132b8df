#pragma once

#include "playback/synth/soundfont/SfChorus.h"
#include "playback/synth/soundfont/SfRenderVoice.h"
#include "playback/synth/soundfont/SfReverb.h"

#include <vector>

namespace pvl
{
    /** The render side of the SoundFont synthesizer: the active render voices, rendered block by
        block into the dry, reverb and chorus buffers, then the reverb and chorus.

        All buffers, the voice lists and the scratch area are allocated at creation (and by
        setPolyphony / setSampleRate, which the synthesizer calls only while setting up), so a
        render call allocates nothing.
    */
    struct SfVoiceMixer
    {
        static constexpr int bufBlocks = 128;

        using FinishedCallback = void (*) (void* data, SfRenderVoice* voice);

        SfReverb* reverb = nullptr;
        SfChorus* chorus = nullptr;
        int32_t withReverb = 0, withChorus = 0;
        int32_t mixEffectsIntoDry = 1;
        float sampleRate = 44100;

        std::vector<SfRenderVoice*> finishedVoices;
        int32_t finishedCount = 0;
        int32_t bufCount = 1;
        std::vector<std::vector<float>> left, right;
        int32_t fxCount = 2;
        std::vector<std::vector<float>> fxLeft, fxRight;
        std::vector<float*> outputs;
        std::vector<float> scratch;

        FinishedCallback onVoiceFinished = nullptr;
        void* callbackData = nullptr;
        std::vector<SfRenderVoice*> voices;
        int32_t polyphony = 0;
        int32_t activeVoices = 0;
        int32_t blockCount = 0;

        /** A mixer with its buffers, reverb and chorus; none on failure. */
        static SfVoiceMixer* create (int dryPairs, int effectChannels, float sampleRate) noexcept;
        static void destroy (SfVoiceMixer* mixer) noexcept;

        /** Adds a render voice; false when it is listed already or the list is full of playing voices. */
        bool addVoice (SfRenderVoice* voice) noexcept;
        bool setPolyphony (int n) noexcept;
        bool setSampleRate (float rate) noexcept;
        void setReverbParams (int flags, float roomSize, float damping, float width, float level) noexcept;
        void setChorusParams (int flags, int count, float level, float speed, float depth, int type) noexcept;
        void resetReverb() noexcept;
        void resetChorus() noexcept;

        /** Renders up to 128 blocks; returns the blocks rendered. */
        int render (int blocks) noexcept;
    };
}
