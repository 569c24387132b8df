#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The open plug-in editor windows, in the least form the application shell needs: a member
        of the app-global object, destroyed with it.

        The plug-in graph's own implementation (playback/) replaces this one; no plug-in window
        exists before it.
    */
    class PluginWindowsManager
    {
    public:
        PluginWindowsManager() = default;
        virtual ~PluginWindowsManager() = default;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindowsManager)
    };
}
