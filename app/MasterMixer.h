#pragma once

#include "app/MasterOutputMeter.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>

namespace cmn
{
    /** The one callback the application gives its audio device: it runs every player of the
        program (each a juce::AudioIODeviceCallback), sums their outputs, and sends the sum
        through the master output meter, which applies the master gain and measures the levels.

        Players are added and removed on the message thread. The audio thread reads the list of
        players through one atomic pointer and never waits: a list that is replaced is freed
        only once the audio thread has left the block that may still use it, and removing a
        player returns only after that block, so the caller may delete the player at once.
    */
    class MasterMixer final : public juce::AudioIODeviceCallback
    {
    public:
        MasterMixer();

        /** Must not be attached to a device any more. */
        ~MasterMixer() override;

        //==============================================================================
        /** Adds a player; a running device starts it at once. Message thread. */
        void addCallback (juce::AudioIODeviceCallback* player);

        /** Removes a player and stops it when a device is running; when this returns, the audio
            thread no longer calls it. Message thread. */
        void removeCallback (juce::AudioIODeviceCallback* player);

        /** The number of players. */
        int getNumCallbacks() const;

        /** The meter that holds the master gain and the output levels. */
        MasterOutputMeter& getOutputMeter() const noexcept          { return *meter; }

        /** A shared reference to the meter, for whoever keeps reading it. */
        MasterOutputMeter::Ptr getOutputMeterPtr() const noexcept   { return meter; }

        /** The device's sample clock: samples since the device started, at the start of the
            block the players are rendering. Read on the audio thread inside a block. */
        juce::int64 getBlockStartSample() const noexcept            { return blockStartSample.load (std::memory_order_acquire); }

        //==============================================================================
        void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                               float* const* outputChannelData, int numOutputChannels,
                                               int numSamples,
                                               const juce::AudioIODeviceCallbackContext& context) override;
        void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
        void audioDeviceStopped() override;
        void audioDeviceError (const juce::String& errorMessage) override;

    private:
        using PlayerList = juce::Array<juce::AudioIODeviceCallback*>;

        void publishLocked();
        void waitUntilAudioThreadLeavesBlock() const;
        void mix (const PlayerList* players, const float* const* inputs, int numInputs,
                  float* const* outputs, int numOutputs, int numSamples,
                  const juce::AudioIODeviceCallbackContext& context) noexcept;

        // Message side: the master list and the running device, guarded by listLock, which the
        // audio callback never takes.
        juce::CriticalSection listLock;
        PlayerList players;
        juce::AudioIODevice* runningDevice = nullptr;
        std::unique_ptr<PlayerList> publishedOwner;
        juce::OwnedArray<PlayerList> retiredLists;

        // Shared with the audio thread.
        std::atomic<PlayerList*> published { nullptr };
        std::atomic<juce::uint32> blockSequence { 0 };   // odd while a block runs
        std::atomic<juce::int64> blockStartSample { 0 };
        juce::int64 samplesRendered = 0;                  // audio side

        // Audio side, sized when the device starts.
        juce::AudioBuffer<float> scratch;
        juce::HeapBlock<const float*> chunkInputs;
        juce::HeapBlock<float*> chunkOutputs, scratchOutputs;
        int maxInputChannels = 0, maxOutputChannels = 0;

        MasterOutputMeter::Ptr meter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterMixer)
    };
}
