#include "score/model/VornDeviceManager.h"
#include "score/model/PlgHostInstance.h"
#include "score/model/VornDevice.h"
#include "score/model/VornPresetData.h"

namespace vorn
{
    VornDeviceManager::VornDeviceManager() = default;
    VornDeviceManager::~VornDeviceManager() = default;

    void VornDeviceManager::openDevice()
    {
        openDevice (device != nullptr ? std::move (device) : std::make_unique<VornDevice>());
    }

    void VornDeviceManager::openDevice (std::unique_ptr<VornDevice> newDevice)
    {
        device = std::move (newDevice);
        deviceOpen = device != nullptr;
    }

    bool VornDeviceManager::writePresetBlob (juce::OutputStream& stream, const std::shared_ptr<VornPresetData>& preset) const
    {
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
}
