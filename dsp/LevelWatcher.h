#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace cmn
{
    /** The level source of one audio path: the code that renders the audio pushes each block
        into it from the audio thread, and the meters that show the path subscribe to it.

        This form keeps the owner's side: name, channel count, audio format, the watching flag
        and the pushes. It measures nothing until a meter watches it, and no meter subscribes
        yet, so every push costs one test of the flag.
    */
    class LevelWatcher
    {
    public:
        /** At most this many channels are watched. */
        static constexpr int maxChannels = 16;

        LevelWatcher (const juce::String& name, int numChannels);
        virtual ~LevelWatcher();

        const juce::String& getName() const noexcept                { return name; }
        int getNumChannels() const noexcept                         { return numChannels; }

        /** The owner's sample rate and block size, from its prepare step (message thread). */
        void setAudioFormat (double newSampleRate, int newBlockSize);
        double getSampleRate() const noexcept                       { return sampleRate; }
        int getBlockSize() const noexcept                           { return blockSize; }

        /** True while a meter watches the path; owners may test it to skip work. Any thread. */
        bool isWatching() const noexcept                            { return watching.load() == 1; }

        /** Feeds one rendered block (audio thread): nothing happens while nobody watches. */
        void pushSamples (const juce::AudioBuffer<float>& buffer) noexcept;

        /** The source went quiet: the meters drop to nothing at once. Effective once per
            stretch of silence. */
        void pushSilence() noexcept;

        /** True after pushSilence until the next push of samples. */
        bool isSilenceSent() const noexcept                         { return silenceSent.load(); }

        /** The channel's level 0..1.1, with the clip flag; 0 and not clipped while nobody watches. */
        virtual double getLevel (int channel, bool& clipped) const;

    private:
        const juce::String name;
        const int numChannels;
        double sampleRate = 0.0;
        int blockSize = 0;
        std::atomic<bool> silenceSent { false };
        std::atomic<int> watching { 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelWatcher)
    };
}
