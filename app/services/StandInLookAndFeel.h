#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A plain look-and-feel in the light or the dark colours of the application's two themes,
        used for the two theme instances while no look-and-feel of the user-interface kit has been
        installed with cmn::AppBase::setLookAndFeelFactory (the unit tests of the shell, and the
        executable until it links the kit's look-and-feels).
    */
    class StandInLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        /** The light theme's colours, or the dark theme's. */
        explicit StandInLookAndFeel (bool dark);

        /** True for the dark instance. */
        bool isDarkTheme() const noexcept       { return dark; }

    private:
        const bool dark;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandInLookAndFeel)
    };
}
