#include "score/model/VornDeviceManager.h"
#include "score/model/PlgHostInstance.h"
#include "score/model/VornDevice.h"
#include "score/model/VornPresetData.h"

namespace vorn
{
    VornDeviceManager::VornDeviceManager() = default;
    VornDeviceManager::~VornDeviceManager() = default;

    bool VornDeviceManager::hasOpenDevice() const
    {
        const juce::ScopedLock sl (deviceLock);
        return device != nullptr && deviceOpen;
    }

    VornDevice* VornDeviceManager::getCurrentDevice() const
    {
        const juce::ScopedLock sl (deviceLock);
        return device.get();
    }

    void VornDeviceManager::openDefaultDevice (bool)
    {
        openDevice (std::make_unique<VornDevice>());
    }

    void VornDeviceManager::openDevice()
    {
        std::unique_ptr<VornDevice> attached;

        {
            const juce::ScopedLock sl (deviceLock);
            attached = std::move (device);
        }

        openDevice (attached != nullptr ? std::move (attached) : std::make_unique<VornDevice>());
    }

    void VornDeviceManager::openDevice (std::unique_ptr<VornDevice> newDevice)
    {
        std::unique_ptr<VornDevice> previous;

        {
            const juce::ScopedLock sl (deviceLock);
            previous = std::move (device);
            device = std::move (newDevice);
            deviceOpen = device != nullptr;
        }

        sendChangeMessage();
    }

    void VornDeviceManager::closeDevice()
    {
        {
            const juce::ScopedLock sl (deviceLock);

            if (! deviceOpen)
                return;

            deviceOpen = false;
        }

        sendChangeMessage();
    }

    juce::String VornDeviceManager::getCurrentDeviceName() const
    {
        const juce::ScopedLock sl (deviceLock);
        return device != nullptr ? device->getName() : juce::String();
    }

    void VornDeviceManager::setCurrentDeviceName (const juce::String& newName)
    {
        const juce::ScopedLock sl (deviceLock);

        if (device != nullptr)
            device->setName (newName);
    }

    bool VornDeviceManager::writePresetBlob (juce::OutputStream& stream, const std::shared_ptr<VornPresetData>& preset) const
    {
        const juce::ScopedLock sl (deviceLock);

        if (preset == nullptr || device == nullptr)
            return false;

        return stream.writeInt ((int) blobMagic)
            && stream.writeInt (0)
            && stream.writeInt (1)
            && preset->getRecord().writeToStream (stream);
    }

    void VornDeviceManager::setInputGain (float linearGain, bool notify)
    {
        inputGain = linearGain;

        if (notify)
            sendChangeMessage();
    }

    void VornDeviceManager::setOutputLevel (float linearLevel, bool notify)
    {
        outputLevel = linearLevel;
        updateOutputGains();

        if (notify)
            sendChangeMessage();
    }

    void VornDeviceManager::updateOutputGains() noexcept
    {
        const auto [left, right] = pvl::computeBalancedGains (outputLevel.load(), balance.load(), muted.load());
        leftGain = left;
        rightGain = right;
    }

    void VornDeviceManager::setLevelWatchers (std::shared_ptr<cmn::LevelWatcher> input, std::shared_ptr<cmn::LevelWatcher> output)
    {
        inputWatcher = std::move (input);
        outputWatcher = std::move (output);
    }

    void registerFileAssociations()
    {
    }
}
