#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** Where the plug-in graph's classes keep their settings (the on-screen keyboard's width and
        channel, the recent files of file parameters): the application's main settings file when
        an application runs, else a process-wide in-memory set, so that the classes work the same
        in tools and tests. Message thread.
    */
    class PluginSettings
    {
    public:
        /** The main settings. */
        static juce::PropertySet& getMain();

        /** Writes the main settings file at once when it has unsaved changes. */
        static void saveIfNeeded();

    private:
        PluginSettings() = delete;
    };
}
