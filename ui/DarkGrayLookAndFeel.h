#pragma once

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    /** The dark colour theme: dark backgrounds and light text, and score views drawn light on dark. */
    class DarkGrayLookAndFeel : public BaseLookAndFeel
    {
    public:
        DarkGrayLookAndFeel();

        bool isDarkTheme() const override           { return true; }
        bool usesDarkScore() const override         { return darkScore; }

        /** Whether score and tablature views draw light on dark; set by the constructor. */
        bool darkScore = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkGrayLookAndFeel)
    };
}
