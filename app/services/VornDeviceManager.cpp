#include "app/services/VornDeviceManager.h"

namespace vorn
{
    namespace
    {
        constexpr const char* defaultDeviceName = "Default";
    }

    void VornDeviceManager::openDefaultDevice (bool)
    {
        {
            const juce::ScopedLock sl (deviceLock);
            device = std::make_unique<Device>();
            device->name = defaultDeviceName;
        }

        listeners.call ([this] (Listener& l) { l.vornDeviceChanged (*this); });
    }

    bool VornDeviceManager::hasOpenDevice() const
    {
        const juce::ScopedLock sl (deviceLock);
        return device != nullptr && device->open;
    }

    void VornDeviceManager::closeDevice()
    {
        {
            const juce::ScopedLock sl (deviceLock);

            if (device == nullptr)
                return;

            device->open = false;
            device.reset();
        }

        listeners.call ([this] (Listener& l) { l.vornDeviceChanged (*this); });
    }

    juce::String VornDeviceManager::getCurrentDeviceName() const
    {
        const juce::ScopedLock sl (deviceLock);
        return device != nullptr ? device->name : juce::String();
    }

    void VornDeviceManager::setCurrentDeviceName (const juce::String& newName)
    {
        const juce::ScopedLock sl (deviceLock);

        if (device != nullptr)
            device->name = newName;
    }

    void registerFileAssociations()
    {
    }
}
