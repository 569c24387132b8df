#pragma once

#include "playback/effects/FloatBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace pvl
{
    /** Plays one FloatBuffer on channel 0 once, then silence. */
    class FloatBufferSource : public juce::AudioSource
    {
    public:
        explicit FloatBufferSource (const FloatBuffer::Ptr* bufferToPlay) : buffer (bufferToPlay) {}
        ~FloatBufferSource() override = default;

        void prepareToPlay (int, double) override       { position = 0; }
        void releaseResources() override                { position = 0; }
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    private:
        const FloatBuffer::Ptr* buffer;
        juce::int64 position = 0;
    };
}
