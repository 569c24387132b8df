#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vorn
{
    // The application's interim form of this service lives in its own inline namespace, so it
    // can never be mistaken by the linker for the full class of the same name elsewhere.
    inline namespace shell { class VornDeviceManager; }

    /** The Vorn modelling processor's device manager, in the least form the application shell
        needs: it creates and installs the default device, answers whether a device is open, names
        the current device and closes it at shut-down.

        The modelling device's own implementation (modelling/) replaces this one, with presets,
        effect chains, backups and the processing itself.
    */
    class shell::VornDeviceManager
    {
    public:
        /** Told when a device is installed or closed. */
        class Listener
        {
        public:
            virtual ~Listener() = default;

            /** Called after the device was installed or closed. */
            virtual void vornDeviceChanged (VornDeviceManager&) = 0;
        };

        VornDeviceManager() = default;
        virtual ~VornDeviceManager() = default;

        /** Creates the default device and installs it; with showProgress a progress window would
            be shown while it loads (start-up passes false). */
        void openDefaultDevice (bool showProgress);

        /** True while a device is attached and open. */
        bool hasOpenDevice() const;

        /** Marks the device closed under the lock, drops it and tells the listeners. */
        void closeDevice();

        /** The name of the current device; empty without one. */
        juce::String getCurrentDeviceName() const;

        /** Renames the current device; nothing without one. */
        void setCurrentDeviceName (const juce::String& newName);

        void addListener (Listener* listener)           { listeners.add (listener); }
        void removeListener (Listener* listener)        { listeners.remove (listener); }

    private:
        struct Device
        {
            juce::String name;
            bool open = true;
        };

        mutable juce::CriticalSection deviceLock;
        std::unique_ptr<Device> device;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornDeviceManager)
    };

    /** Registers the modelling side's own file types (preset sets and backups) for the current
        user. The modelling side's issue builds it; nothing is registered before then. */
    void registerFileAssociations();
}
