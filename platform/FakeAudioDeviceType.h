#pragma once

#include "platform/FakeAudioDevice.h"

namespace plat
{
    /** A device type that offers FakeAudioDevices, so that a juce::AudioDeviceManager (or any
        code that lists device types) can play without a sound card.

        Add it to a manager with addAudioDeviceType before initialise(); a manager that already
        has a type does not add the system's own types, so no real device is touched.
    */
    class FakeAudioDeviceType final : public juce::AudioIODeviceType
    {
    public:
        /** The type name under which it is listed unless another is given. */
        static constexpr const char* defaultTypeName = "Fake";

        /** The name of its one device unless others are given. */
        static constexpr const char* defaultDeviceName = "Fake Audio Device";

        /** Offers devices with the given names, each made with the given options. */
        explicit FakeAudioDeviceType (const FakeAudioDevice::Options& deviceOptions = {},
                                      const juce::String& typeName = defaultTypeName,
                                      const juce::StringArray& deviceNames = { defaultDeviceName });

        //==============================================================================
        void scanForDevices() override                                    {}
        juce::StringArray getDeviceNames (bool wantInputNames = false) const override;
        int getDefaultDeviceIndex (bool forInput) const override;
        int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
        bool hasSeparateInputsAndOutputs() const override                 { return false; }
        juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                           const juce::String& inputDeviceName) override;

        /** The options its devices are made with. */
        const FakeAudioDevice::Options& getDeviceOptions() const noexcept { return options; }

    private:
        const FakeAudioDevice::Options options;
        const juce::StringArray names;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FakeAudioDeviceType)
    };
}
