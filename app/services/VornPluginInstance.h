#pragma once

#include "app/services/VornDeviceManager.h"

namespace pvl
{
    // The application's interim form of this service lives in its own inline namespace, so it
    // can never be mistaken by the linker for the full class of the same name elsewhere.
    inline namespace shell { class VornPluginInstance; }

    /** The application's one Vorn plug-in instance, in the least form the application shell
        needs: made at start-up without arguments, held shared by the app-global object, owning
        the Vorn device manager.

        The plug-in graph's own implementation (playback/) replaces this one with the processor
        that plays inside the graph.
    */
    class shell::VornPluginInstance
    {
    public:
        VornPluginInstance() = default;
        virtual ~VornPluginInstance() = default;

        /** The device manager it owns. */
        vorn::VornDeviceManager& getDeviceManager() noexcept     { return deviceManager; }

    private:
        vorn::VornDeviceManager deviceManager;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornPluginInstance)
    };
}
