#pragma once

#include "app/ConfigManager.h"
#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    /** Choosing between the application's two colour themes: which look-and-feel instance becomes
        the desktop's default, and how the choice is kept in the main settings so that it survives
        a restart. The app-global object owns the two instances and calls these.
    */
    class ColourTheme
    {
    public:
        /** The theme numbers as they are stored. */
        static constexpr int lightTheme = 0;
        static constexpr int darkTheme = 2;

        /** Makes the light instance (theme 0) or the dark instance (any other number) the desktop's
            default look-and-feel, which tells every window to repaint in the new colours.
            Returns the theme in force: 0 or 2. */
        static int install (int theme, BaseLookAndFeel& light, BaseLookAndFeel& dark);

        /** The theme stored in the settings ("app.colour.theme"), 0 when none is stored. */
        static int readStored (const juce::PropertySet& settings);

        /** Stores the theme in force; with saveNow the file is written at once. */
        static void store (pvl::ConfigManager& settings, int themeInForce, bool saveNow);
    };
}
