#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A tool window that floats beside the main window (plug-in editors, the Vorn window). The
        application hides and shows all of them as a group: when it goes to the background and
        comes back, and while the settings view covers the main window.

        Each window counts the hides still to be undone: hiding it (by hideAll or otherwise) makes
        the count 1, each further hideAll adds one, each showAll takes one away and shows the window
        when the count reaches 0. A window that starts hidden counts as hidden once. Every live
        floating window is in one registry, guarded by one process-wide lock.
    */
    class FloatingWindow : public juce::ComponentListener,
                           public juce::DocumentWindow
    {
    public:
        FloatingWindow (const juce::String& name, juce::Colour backgroundColour, int requiredButtons);
        ~FloatingWindow() override;

        /** Dismisses the open call-out dialogs and hides every visible floating window; a hidden
            one needs one more showAll to come back. */
        static void hideAll();

        /** Undoes one hideAll: shows the windows whose count reaches 0, then brings the modal
            components to the front again. */
        static void showAll();

        /** The number of floating windows that exist. */
        static int getNumFloatingWindows();

        /** The hides still to be undone. */
        int getHideCount() const noexcept                   { return hideCount; }

        void componentVisibilityChanged (juce::Component&) override;

    private:
        int hideCount = 1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatingWindow)
    };
}
