#include "app/MasterMixer.h"

#include <thread>

namespace cmn
{
    namespace
    {
        // True on a thread while it runs a block of the mixer, so that a player removed from
        // inside its own callback does not wait for the block it is part of.
        thread_local bool insideBlock = false;

        struct BlockScope
        {
            explicit BlockScope (std::atomic<juce::uint32>& s) noexcept : sequence (s)
            {
                sequence.fetch_add (1);
                insideBlock = true;
            }

            ~BlockScope()
            {
                insideBlock = false;
                sequence.fetch_add (1);
            }

            std::atomic<juce::uint32>& sequence;
        };
    }

    MasterMixer::MasterMixer() : meter (new MasterOutputMeter())
    {
        const juce::ScopedLock sl (listLock);
        publishLocked();
    }

    MasterMixer::~MasterMixer()
    {
        published.store (nullptr);
    }

    //==============================================================================
    void MasterMixer::addCallback (juce::AudioIODeviceCallback* player)
    {
        if (player == nullptr)
            return;

        const juce::ScopedLock sl (listLock);

        if (players.contains (player))
            return;

        if (runningDevice != nullptr)
            player->audioDeviceAboutToStart (runningDevice);

        players.add (player);
        publishLocked();
    }

    void MasterMixer::removeCallback (juce::AudioIODeviceCallback* player)
    {
        const juce::ScopedLock sl (listLock);

        if (! players.contains (player))
            return;

        players.removeFirstMatchingValue (player);
        publishLocked();

        if (runningDevice != nullptr)
            player->audioDeviceStopped();
    }

    int MasterMixer::getNumCallbacks() const
    {
        const juce::ScopedLock sl (listLock);
        return players.size();
    }

    void MasterMixer::publishLocked()
    {
        auto next = std::make_unique<PlayerList> (players);
        published.store (next.get());

        if (publishedOwner != nullptr)
            retiredLists.add (publishedOwner.release());

        publishedOwner = std::move (next);

        // A list may be freed once the block that could have read it has ended; a block that
        // starts from now on reads the new one.
        if (! insideBlock)
        {
            waitUntilAudioThreadLeavesBlock();
            retiredLists.clear();
        }
    }

    void MasterMixer::waitUntilAudioThreadLeavesBlock() const
    {
        const auto sequence = blockSequence.load();

        if ((sequence & 1) == 0)
            return;

        for (int spins = 0; blockSequence.load() == sequence; ++spins)
        {
            if (spins < 100)
                std::this_thread::yield();
            else
                juce::Thread::sleep (1);
        }
    }

    //==============================================================================
    void MasterMixer::audioDeviceAboutToStart (juce::AudioIODevice* device)
    {
        const juce::ScopedLock sl (listLock);

        runningDevice = device;
        samplesRendered = 0;
        blockStartSample.store (0);
        maxInputChannels = juce::jmax (1, device->getActiveInputChannels().countNumberOfSetBits());
        maxOutputChannels = juce::jmax (1, device->getActiveOutputChannels().countNumberOfSetBits());

        scratch.setSize (maxOutputChannels, juce::jmax (1, device->getCurrentBufferSizeSamples()));
        chunkInputs.calloc ((size_t) maxInputChannels);
        chunkOutputs.calloc ((size_t) maxOutputChannels);
        scratchOutputs.calloc ((size_t) maxOutputChannels);

        for (int ch = 0; ch < maxOutputChannels; ++ch)
            scratchOutputs[ch] = scratch.getWritePointer (ch);

        meter->prepare (device->getCurrentSampleRate());

        for (auto* player : players)
            player->audioDeviceAboutToStart (device);
    }

    void MasterMixer::audioDeviceStopped()
    {
        const juce::ScopedLock sl (listLock);

        for (auto* player : players)
            player->audioDeviceStopped();

        runningDevice = nullptr;
    }

    void MasterMixer::audioDeviceError (const juce::String& errorMessage)
    {
        const juce::ScopedLock sl (listLock);

        for (auto* player : players)
            player->audioDeviceError (errorMessage);
    }

    //==============================================================================
    void MasterMixer::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                                        float* const* outputs, int numOutputs,
                                                        int numSamples,
                                                        const juce::AudioIODeviceCallbackContext& context)
    {
        const BlockScope block (blockSequence);
        const auto* list = published.load();
        const auto capacity = scratch.getNumSamples();

        if (numSamples <= capacity || list == nullptr || list->size() < 2)
        {
            mix (list, inputs, numInputs, outputs, numOutputs, numSamples, context);
            return;
        }

        // A block longer than the device announced is mixed in parts, since the audio thread
        // cannot grow the scratch buffer.
        if (numInputs > maxInputChannels || numOutputs > maxOutputChannels)
        {
            for (int ch = 0; ch < numOutputs; ++ch)
                juce::FloatVectorOperations::clear (outputs[ch], numSamples);

            return;
        }

        for (int start = 0; start < numSamples; start += capacity)
        {
            const auto length = juce::jmin (capacity, numSamples - start);

            for (int ch = 0; ch < numInputs; ++ch)
                chunkInputs[ch] = inputs[ch] + start;

            for (int ch = 0; ch < numOutputs; ++ch)
                chunkOutputs[ch] = outputs[ch] + start;

            mix (list, chunkInputs, numInputs, chunkOutputs, numOutputs, length, context);
        }
    }

    void MasterMixer::mix (const PlayerList* list, const float* const* inputs, int numInputs,
                           float* const* outputs, int numOutputs, int numSamples,
                           const juce::AudioIODeviceCallbackContext& context) noexcept
    {
        blockStartSample.store (samplesRendered, std::memory_order_release);

        if (list == nullptr || list->isEmpty())
        {
            for (int ch = 0; ch < numOutputs; ++ch)
                juce::FloatVectorOperations::clear (outputs[ch], numSamples);
        }
        else
        {
            list->getUnchecked (0)->audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs,
                                                                      numSamples, context);

            const auto canSum = numOutputs <= scratch.getNumChannels() && numSamples <= scratch.getNumSamples();

            for (int i = 1; i < list->size() && canSum; ++i)
            {
                list->getUnchecked (i)->audioDeviceIOCallbackWithContext (inputs, numInputs, scratchOutputs.get(),
                                                                          numOutputs, numSamples, context);

                for (int ch = 0; ch < numOutputs; ++ch)
                    juce::FloatVectorOperations::add (outputs[ch], scratchOutputs[ch], numSamples);
            }
        }

        meter->process (outputs, numOutputs, numSamples);
        samplesRendered += numSamples;
    }
}
