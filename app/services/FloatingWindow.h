#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A tool window that floats beside the main window (plug-in editors, the Vorn window) and
        is hidden together with its siblings while the application is in the background.

        The least form the application object needs: the registry of floating windows with
        hideAll and showAll. The frame windows' own issue completes it.
    */
    class FloatingWindow : public juce::DocumentWindow
    {
    public:
        FloatingWindow (const juce::String& name, juce::Colour backgroundColour, int requiredButtons);
        ~FloatingWindow() override;

        /** Hides every visible floating window, remembering which ones were visible. */
        static void hideAll();

        /** Shows again the floating windows that hideAll hid. */
        static void showAll();

        /** The number of floating windows that exist. */
        static int getNumFloatingWindows();

    private:
        bool hiddenByHideAll = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatingWindow)
    };
}
