#pragma once

#include "playback/graph/PluginGraph.h"
#include "playback/graph/StampedMidiQueue.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace cmn
{
    class BaseRecorder;
    class MasterMixer;
}

namespace pvl
{
    /** A graph that plays itself on the audio device. It attaches through the application's
        master mixer (the device's one callback) and takes MIDI from three places: its message
        collector (a MIDI input device, the on-screen keyboards through keyboardState, anything
        that queues time-stamped messages), and the stamped queue, which places messages at an
        exact sample of the device's sample clock. After each block it offers its output to the
        recorder under its source bits.

        The device callback is the player's own: it prepares everything it renders with when the
        device starts, so a block neither allocates nor waits. It holds the graph's callback lock
        while rendering; the message thread takes that lock only for short forwarding calls.

        The device calls the player's virtual processBlock until it is detached: a class derived
        from it detaches in its own destructor, before its part of the object is taken down.
    */
    class PluginGraphPlayer : public PluginGraph
    {
    public:
        static constexpr const char* identifier = "{37C92A9E-EEEA-49B5-B6B5-4B99F75C1A10}";

        /** The MIDI input identifier that means none. */
        static constexpr const char* noMidiInput = "-";

        PluginGraphPlayer (juce::AudioPlayHead* playHead, cmn::BaseRecorder* recorder, int sourceBits);
        ~PluginGraphPlayer() override;

        //==============================================================================
        /** Attaches to the device manager through the application's master mixer (or the
            manager itself when no application runs). */
        void attachToAudioDevice (juce::AudioDeviceManager* manager, bool withMidiInput);

        /** Attaches through the given mixer, which must be the manager's device callback. */
        void attachToMixer (cmn::MasterMixer& mixer, juce::AudioDeviceManager* manager, bool withMidiInput);

        void detachFromAudioDevice();
        void reattachToAudioDevice();
        bool isAttached() const noexcept                                { return deviceManager != nullptr; }
        bool isMidiInputAttached() const noexcept                       { return midiInputAttached; }

        void setMidiInputDevice (const juce::String& identifier);
        const juce::String& getMidiInputDevice() const noexcept         { return midiInputDevice; }

        /** Adds a processor wired between the graph's input and output nodes; a nested graph
            gets its own I/O nodes first and is never owned by its node. */
        virtual PluginGraphNode* addGraphNode (juce::AudioProcessor* p, bool ownsProcessor);

        //==============================================================================
        /** The entry point for time-stamped MIDI (JUCE's collector). */
        juce::MidiMessageCollector& getMidiMessageCollector() noexcept  { return collector; }

        /** The entry point for sample-accurate MIDI on the device's sample clock. */
        StampedMidiQueue& getStampedMidi() noexcept                     { return stampedMidi; }

        /** The state of on-screen keyboards that play into this player. */
        juce::MidiKeyboardState keyboardState;

        /** The device's sample clock at the start of the block being rendered (audio thread), or
            the clock of the last block (other threads). */
        juce::int64 getSampleClock() const noexcept                     { return lastBlockStart.load(); }

        juce::String getIdentifier() const override                     { return identifier; }
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using PluginGraph::processBlock;

    private:
        class DeviceCallback;

        juce::AudioDeviceManager* deviceManager = nullptr;
        cmn::MasterMixer* mixer = nullptr;
        bool onApplicationDevice = false;      // attached through the application's own mixer
        cmn::BaseRecorder* const recorder;
        const int sourceBits;
        juce::MidiMessageCollector collector;
        StampedMidiQueue stampedMidi;
        std::unique_ptr<DeviceCallback> callback;
        bool midiInputAttached = false;
        juce::String midiInputDevice { noMidiInput };
        std::atomic<juce::int64> lastBlockStart { 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGraphPlayer)
    };
}
