#pragma once

#include "app/ChangeNotifier.h"
#include "playback/effects/Convolver.h"
#include "playback/effects/FloatBuffer.h"
#include "playback/effects/IREq.h"

#include <atomic>
#include <memory>

namespace pvl
{
    class FilterConvolver;

    /** One convolution route of a FilterConvolver: its impulse source (a file, or the bytes of an
        audio file), its installed convolver and prepared impulse, a fade gain and two cut filters.

        The audio thread takes no lock: the convolver is published by atomic exchange, and the
        thread that replaces it deletes the old one once no block can still be using it.
    */
    class IRAgent : public ChangeNotifier
    {
    public:
        /** Samples a full fade takes: the step is 1 / 200 per sample. */
        static constexpr float fadeStepSize = 0.005f;

        IRAgent (FilterConvolver& owner, juce::int64 inputChannel, juce::int64 outputChannel);
        ~IRAgent() override;

        /** Sets up both cut filters from the owner's settings, rate and head block size. */
        void prepare();

        /** Takes the bytes of an audio file as the source (copied); starts a recalculation. */
        void setImpulseData (const void* bytes, int size);

        /** Takes an audio file as the source; starts a recalculation. */
        void setImpulseFile (const juce::File& file);

        /** Convolves one block (audio thread; no lock, no allocation). */
        void process (const float* input, float* output, juce::int64 numSamples) noexcept;

        /** Fades out (at most 100 ms), deletes the convolver and forgets the source. */
        void clear();

        /** Sleeps 1 ms at a time, at most count times, until the route is silent; true when it is. */
        bool waitUntilFadedOut (int count);

        void startFadeOut() noexcept                    { fadeStep.store (-fadeStepSize); }
        void startFadeIn() noexcept                     { fadeStep.store (fadeStepSize); }

        /** Replaces impulse and convolver; the old convolver is deleted here, after the audio
            thread has finished every block that could have read it. */
        void install (FloatBuffer::Ptr buffer, std::unique_ptr<Convolver> newConvolver);

        /** Takes the convolver out, waiting for the audio thread as install does. */
        std::unique_ptr<Convolver> releaseConvolver();

        Convolver* getConvolver() const noexcept        { return convolver.load(); }

        /** Marks a change on this notifier and on the owner's. */
        void changed();

        /** The owner's recalculate. */
        void requestRecalculation();

        juce::String getFilePath() const;
        std::shared_ptr<const juce::MemoryBlock> getData() const;
        int getDataSize() const;
        int getChannelIndex() const noexcept            { return 0; }
        FloatBuffer::Ptr getImpulse() const;

        juce::int64 getInputChannel() const noexcept    { return inputChannel; }
        juce::int64 getOutputChannel() const noexcept   { return outputChannel; }
        float getFadeLevel() const noexcept             { return fadeLevel.load(); }
        float getFadeStep() const noexcept              { return fadeStep.load(); }
        const IREq& getLowCut() const noexcept          { return lowCut; }
        const IREq& getHighCut() const noexcept         { return highCut; }

        /** Guards the source; never taken by the audio thread. */
        juce::CriticalSection& getSourceLock() noexcept     { return sourceLock; }

        /** Serialises installs and removals; never taken by the audio thread. */
        juce::CriticalSection& getConvolverLock() noexcept  { return convolverLock; }

    private:
        std::unique_ptr<Convolver> exchange (Convolver* replacement);
        void setSource (bool opened, const juce::String& path, std::shared_ptr<const juce::MemoryBlock> bytes);

        FilterConvolver& owner;
        const juce::int64 inputChannel, outputChannel;

        mutable juce::CriticalSection sourceLock;
        juce::String filePath;
        std::shared_ptr<const juce::MemoryBlock> data;
        FloatBuffer::Ptr impulse;

        juce::CriticalSection convolverLock;
        std::atomic<Convolver*> convolver { nullptr };
        std::atomic<std::uint64_t> blocksEntered { 0 }, blocksLeft { 0 };

        std::atomic<float> fadeLevel { 0.0f };
        std::atomic<float> fadeStep { 0.0f };
        IREq lowCut, highCut;

        JUCE_DECLARE_NON_COPYABLE (IRAgent)
    };
}
