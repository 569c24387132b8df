#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** While it exists, the floating tool windows stay hidden and no call-out stays open: made by
        a full-window view (the settings view) that covers the main window. Windows that were
        hidden before the guard stay hidden after it. Message thread only.
    */
    class FloatingWindowsGuard
    {
    public:
        /** Dismisses every open call-out among the modal components and hides the floating windows. */
        FloatingWindowsGuard();

        /** Shows again the floating windows that the guard hid. */
        ~FloatingWindowsGuard();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatingWindowsGuard)
    };
}
