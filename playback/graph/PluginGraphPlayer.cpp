#include "playback/graph/PluginGraphPlayer.h"

#include "app/AppBase.h"
#include "app/MasterMixer.h"
#include "playback/graph/BaseRecorder.h"

namespace pvl
{
    namespace
    {
        constexpr int midiReserveBytes = 16384;
        constexpr int maxDeviceChannels = 64;
    }

    /** The player's device callback: prepares on device start, renders on the audio thread. */
    class PluginGraphPlayer::DeviceCallback final : public juce::AudioIODeviceCallback
    {
    public:
        explicit DeviceCallback (PluginGraphPlayer& p) : player (p) {}

        void audioDeviceAboutToStart (juce::AudioIODevice* device) override
        {
            const auto rate = device->getCurrentSampleRate();
            blockSize = juce::jmax (1, device->getCurrentBufferSizeSamples());

            player.collector.reset (rate);
            player.prepareToPlay (rate, blockSize);

            const auto channels = juce::jmax (1, player.getTotalNumInputChannels(), player.getTotalNumOutputChannels());
            work.setSize (channels, blockSize);
            midi.ensureSize (midiReserveBytes);
            ownClock = 0;
        }

        void audioDeviceStopped() override
        {
            player.releaseResources();
        }

        void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                               float* const* outputs, int numOutputs, int numSamples,
                                               const juce::AudioIODeviceCallbackContext&) override
        {
            const auto clockStart = player.mixer != nullptr ? player.mixer->getBlockStartSample() : ownClock;
            const auto graphIns = player.getTotalNumInputChannels();

            for (int start = 0; start < numSamples; start += blockSize)
            {
                const auto n = juce::jmin (blockSize, numSamples - start);
                float* pointers[maxDeviceChannels] {};
                const auto channels = juce::jmin (work.getNumChannels(), maxDeviceChannels);

                for (int c = 0; c < channels; ++c)
                {
                    pointers[c] = work.getWritePointer (c);

                    if (c < graphIns && c < numInputs && inputs[c] != nullptr)
                        juce::FloatVectorOperations::copy (pointers[c], inputs[c] + start, n);
                    else
                        juce::FloatVectorOperations::clear (pointers[c], n);
                }

                juce::AudioBuffer<float> block (pointers, channels, n);

                midi.clear();
                player.collector.removeNextBlockOfMessages (midi, n);
                player.lastBlockStart.store (clockStart + start);
                player.stampedMidi.renderBlock (midi, clockStart + start, n);

                {
                    const juce::ScopedLock sl (player.getCallbackLock());
                    player.processBlock (block, midi);
                }

                for (int c = 0; c < numOutputs; ++c)
                {
                    if (outputs[c] == nullptr)
                        continue;

                    if (c < channels && c < player.getTotalNumOutputChannels())
                        juce::FloatVectorOperations::copy (outputs[c] + start, pointers[c], n);
                    else
                        juce::FloatVectorOperations::clear (outputs[c] + start, n);
                }
            }

            ownClock += numSamples;
        }

    private:
        PluginGraphPlayer& player;
        juce::AudioBuffer<float> work;
        juce::MidiBuffer midi;
        int blockSize = 512;
        juce::int64 ownClock = 0;
    };

    //==============================================================================
    PluginGraphPlayer::PluginGraphPlayer (juce::AudioPlayHead* playHead, cmn::BaseRecorder* r, int bits)
        : recorder (r), sourceBits (bits), callback (std::make_unique<DeviceCallback> (*this))
    {
        setPlayHead (playHead);
    }

    PluginGraphPlayer::~PluginGraphPlayer()
    {
        detachFromAudioDevice();
        setPlayHead (nullptr);
    }

    void PluginGraphPlayer::attachToAudioDevice (juce::AudioDeviceManager* manager, bool withMidiInput)
    {
        auto* app = dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating());

        if (app != nullptr && manager != nullptr && manager == cmn::AppBase::getAudioDeviceManagerWithoutCreating())
        {
            attachToMixer (app->getMasterMixer(), manager, withMidiInput);
            return;
        }

        detachFromAudioDevice();
        deviceManager = manager;

        if (manager == nullptr)
            return;

        manager->addAudioCallback (callback.get());

        if (withMidiInput)
        {
            manager->addMidiInputDeviceCallback (midiInputDevice, &collector);
            midiInputAttached = true;
        }

        keyboardState.addListener (&collector);
    }

    void PluginGraphPlayer::attachToMixer (cmn::MasterMixer& m, juce::AudioDeviceManager* manager, bool withMidiInput)
    {
        detachFromAudioDevice();
        deviceManager = manager;

        if (manager == nullptr)
            return;

        mixer = &m;
        onApplicationDevice = manager == cmn::AppBase::getAudioDeviceManagerWithoutCreating();
        m.addCallback (callback.get());

        if (withMidiInput)
        {
            manager->addMidiInputDeviceCallback (midiInputDevice, &collector);
            midiInputAttached = true;
        }

        keyboardState.addListener (&collector);
    }

    void PluginGraphPlayer::detachFromAudioDevice()
    {
        if (deviceManager == nullptr)
            return;

        keyboardState.removeListener (&collector);

        // The application's mixer and device manager go together at shut-down: a player that
        // outlives them has nothing left to leave.
        const bool managerGone = onApplicationDevice && cmn::AppBase::getAudioDeviceManagerWithoutCreating() != deviceManager;

        if (managerGone)
            midiInputAttached = false;
        else if (mixer != nullptr)
            mixer->removeCallback (callback.get());
        else
            deviceManager->removeAudioCallback (callback.get());

        if (midiInputAttached)
        {
            deviceManager->removeMidiInputDeviceCallback (midiInputDevice, &collector);
            midiInputAttached = false;
        }

        mixer = nullptr;
        deviceManager = nullptr;
        onApplicationDevice = false;
    }

    void PluginGraphPlayer::reattachToAudioDevice()
    {
        if (deviceManager == nullptr)
            return;

        const auto withMidi = midiInputAttached;
        auto* manager = deviceManager;
        auto* m = mixer;
        detachFromAudioDevice();

        if (m != nullptr)
            attachToMixer (*m, manager, withMidi);
        else
            attachToAudioDevice (manager, withMidi);
    }

    void PluginGraphPlayer::setMidiInputDevice (const juce::String& identifier)
    {
        if (identifier == midiInputDevice)
            return;

        if (midiInputAttached && deviceManager != nullptr)
        {
            deviceManager->removeMidiInputDeviceCallback (midiInputDevice, &collector);
            midiInputAttached = false;
        }

        midiInputDevice = identifier;

        if (deviceManager != nullptr && identifier != noMidiInput)
        {
            deviceManager->addMidiInputDeviceCallback (identifier, &collector);
            midiInputAttached = true;
        }
    }

    PluginGraphNode* PluginGraphPlayer::addGraphNode (juce::AudioProcessor* p, bool ownsProcessor)
    {
        if (p == nullptr)
            return nullptr;

        auto* nested = dynamic_cast<PluginGraph*> (p);

        if (nested != nullptr)
            nested->createIONodes();

        auto* node = addNode (p, 0, ownsProcessor);

        if (node == nullptr)
            return nullptr;

        if (nested != nullptr)
            node->setOwnsProcessor (false);

        connectInputToNode (node->getNodeId(), nullptr, 10000);
        connectNodeToOutput (node->getNodeId(), nullptr, 10000);
        return node;
    }

    void PluginGraphPlayer::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        PluginGraph::processBlock (buffer, midi);

        if (recorder != nullptr && sourceBits != 0)
            recorder->addToMix (buffer, sourceBits);
    }
}
