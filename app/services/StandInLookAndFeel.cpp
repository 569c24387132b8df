#include "app/services/StandInLookAndFeel.h"

namespace cmn
{
    namespace
    {
        juce::LookAndFeel_V4::ColourScheme makeScheme (bool dark)
        {
            using Scheme = juce::LookAndFeel_V4::ColourScheme;

            // Window background, panel background, menu background, border, text, item hover,
            // text on the accent, accent, menu text.
            return dark ? Scheme { 0xff171717, 0xff202020, 0xff202020, 0xff484848, 0xffd2d5d9,
                                   0xff464646, 0xffffffff, 0xff0078d7, 0xffd2d5d9 }
                        : Scheme { 0xfff2f2f2, 0xffe6e6e6, 0xfff2f2f2, 0xffc2c2c2, 0xff202020,
                                   0xffd7e2f3, 0xffffffff, 0xff0078d7, 0xff202020 };
        }
    }

    StandInLookAndFeel::StandInLookAndFeel (bool isDark)
        : juce::LookAndFeel_V4 (makeScheme (isDark)), dark (isDark)
    {
    }
}
