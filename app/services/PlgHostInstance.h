#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    // The application's interim form of this service lives in its own inline namespace, so it
    // can never be mistaken by the linker for the full class of the same name elsewhere.
    inline namespace shell { class PlgHostInstance; }

    /** The application's plug-in host, in the least form the application shell needs: made at
        start-up without arguments, held shared by the app-global object and released at shut-down.

        The plug-in graph's own implementation (playback/) replaces this one with the host graph.
    */
    class shell::PlgHostInstance
    {
    public:
        PlgHostInstance() = default;
        virtual ~PlgHostInstance() = default;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlgHostInstance)
    };
}
