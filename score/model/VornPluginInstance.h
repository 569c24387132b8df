#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace vorn
{
    class VornDeviceManager;
}

namespace pvl
{
    /** The modelling engine as one internal plug-in of the application, as far as the song
        model reaches it: the Vorn processor it owns.

        The stand-in that the plug-in graph and hosting subsystem replaces.
    */
    class VornPluginInstance
    {
    public:
        VornPluginInstance();
        virtual ~VornPluginInstance();

        /** The Vorn processor of the instance. */
        vorn::VornDeviceManager& getDeviceManager() const noexcept     { return *deviceManager; }

    private:
        std::unique_ptr<vorn::VornDeviceManager> deviceManager;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornPluginInstance)
    };
}
