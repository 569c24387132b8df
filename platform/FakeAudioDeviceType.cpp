#include "platform/FakeAudioDeviceType.h"

namespace plat
{
    FakeAudioDeviceType::FakeAudioDeviceType (const FakeAudioDevice::Options& deviceOptions,
                                              const juce::String& typeName,
                                              const juce::StringArray& deviceNames)
        : juce::AudioIODeviceType (typeName), options (deviceOptions), names (deviceNames)
    {
    }

    juce::StringArray FakeAudioDeviceType::getDeviceNames (bool wantInputNames) const
    {
        // A device without channels in one direction is not offered for that direction.
        if (wantInputNames ? options.numInputChannels <= 0 : options.numOutputChannels <= 0)
            return {};

        return names;
    }

    int FakeAudioDeviceType::getDefaultDeviceIndex (bool forInput) const
    {
        return getDeviceNames (forInput).isEmpty() ? -1 : 0;
    }

    int FakeAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
    {
        return device != nullptr ? getDeviceNames (asInput).indexOf (device->getName()) : -1;
    }

    juce::AudioIODevice* FakeAudioDeviceType::createDevice (const juce::String& outputDeviceName,
                                                            const juce::String& inputDeviceName)
    {
        // Inputs and outputs are one device: two different names cannot be honoured.
        if (outputDeviceName.isNotEmpty() && inputDeviceName.isNotEmpty() && outputDeviceName != inputDeviceName)
            return nullptr;

        const auto name = outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName;

        if (! names.contains (name))
            return nullptr;

        return new FakeAudioDevice (name, getTypeName(), options);
    }
}
