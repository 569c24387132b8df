#pragma once

#include <juce_events/juce_events.h>
#include <atomic>
#include <memory>

namespace cmn
{
    class LevelWatcher;
}

namespace vorn
{
    class VornDevice;
    class VornPresetData;

    /** The Vorn processor as the application, the play-along track and the FX sets use it: the
        current device with its name, the preset blobs, and the mixer values (input gain, output
        level, balance, mute, input route) with the output gains the audio thread applies.

        The stand-in that the modelling device subsystem replaces. Its listeners are change
        listeners, told asynchronously when a device is installed or closed and when a value is
        set with notification. The device is guarded by its own lock; the mixer values are
        atomics because the audio thread reads them.
    */
    class VornDeviceManager : public juce::ChangeBroadcaster
    {
    public:
        /** The magic a preset blob starts with: the four bytes "VRN1". */
        static constexpr juce::uint32 blobMagic = 0x314e5256;

        VornDeviceManager();
        ~VornDeviceManager() override;

        //==============================================================================
        /** True when a device is attached and open. */
        bool hasOpenDevice() const;

        /** The current device, or null. Message thread. */
        VornDevice* getCurrentDevice() const;

        /** Creates the default device and installs it in place of the current one; with
            showProgress a progress window would be shown while it loads (start-up passes false,
            and loading the stand-in device takes no time). */
        void openDefaultDevice (bool showProgress);

        /** Opens the attached device, attaching a new one first when there is none. */
        void openDevice();

        /** Attaches the given device in place of the current one and opens it. */
        void openDevice (std::unique_ptr<VornDevice> newDevice);

        /** Marks the current device closed and tells the listeners. The device stays attached,
            so that presets read while it was open can still be written into a song file. */
        void closeDevice();

        /** The name of the current device; empty without one. */
        juce::String getCurrentDeviceName() const;

        /** Renames the current device; nothing without one. */
        void setCurrentDeviceName (const juce::String& newName);

        /** Whether the modelling engine runs on the play-along track; the main window turns it on
            with the first song shown and off while the settings view covers the song. */
        void setActive (bool shouldBeActive) noexcept                   { active = shouldBeActive; }
        bool isActive() const noexcept                                  { return active; }

        /** Writes a preset blob: the magic, the integers 0 and 1, then the preset's stored
            record. False when there is no preset or no current device. */
        bool writePresetBlob (juce::OutputStream& stream, const std::shared_ptr<VornPresetData>& preset) const;

        //==============================================================================
        /** Sets the target of the smoothed input gain (linear); notifies when asked. */
        void setInputGain (float linearGain, bool notify);
        float getInputGain() const noexcept                 { return inputGain.load(); }

        /** Sets the output level (linear) and recomputes the output gains; notifies when asked. */
        void setOutputLevel (float linearLevel, bool notify);
        float getOutputLevel() const noexcept               { return outputLevel.load(); }

        bool isMuted() const noexcept                       { return muted.load(); }
        void setMuted (bool shouldBeMuted) noexcept         { muted = shouldBeMuted; }
        float getBalance() const noexcept                   { return balance.load(); }
        void setBalance (float newBalance) noexcept         { balance = juce::jlimit (-1.0f, 1.0f, newBalance); }
        int getInputRoute() const noexcept                  { return inputRoute.load(); }
        void setInputRoute (int route) noexcept             { inputRoute = juce::jlimit (0, 2, route); }

        /** Recomputes the left and right output gains from level, balance and mute. */
        void updateOutputGains() noexcept;

        float getLeftGain() const noexcept                  { return leftGain.load(); }
        float getRightGain() const noexcept                 { return rightGain.load(); }

        /** The "Input" and "Output" meters (empty until the audio side adds them). */
        std::shared_ptr<cmn::LevelWatcher> getInputLevelWatcher() const     { return inputWatcher; }
        std::shared_ptr<cmn::LevelWatcher> getOutputLevelWatcher() const    { return outputWatcher; }
        void setLevelWatchers (std::shared_ptr<cmn::LevelWatcher> input, std::shared_ptr<cmn::LevelWatcher> output);

    private:
        mutable juce::CriticalSection deviceLock;
        std::unique_ptr<VornDevice> device;
        bool deviceOpen = false;
        std::atomic<float> inputGain { 1.0f };
        std::atomic<float> outputLevel { 1.0f };
        std::atomic<bool> muted { false };
        std::atomic<bool> active { false };
        std::atomic<float> balance { 0.0f };
        std::atomic<int> inputRoute { 0 };
        std::atomic<float> leftGain { 1.0f };
        std::atomic<float> rightGain { 1.0f };
        std::shared_ptr<cmn::LevelWatcher> inputWatcher, outputWatcher;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornDeviceManager)
    };

    /** Registers the modelling side's own file types (preset sets and backups) for the current
        user. The desktop here keeps no per-user file associations, so there is nothing to write. */
    void registerFileAssociations();
}
