#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace pvl
{
    /** What a score view passes to the tablature pane when it shows it: the prefix of its
        settings keys, the layout it wants and the layout flags it fixes. */
    struct ScoreViewSettings
    {
        juce::String prefix;
        int layoutKind = 3;             ///< 1 vertical, 2 horizontal, 3 linear
        bool multitrack = false;        ///< layout flag 0x2; allows the rows above the score
        bool option100 = false;         ///< layout flag 0x100
        bool option200 = false;         ///< layout flag 0x200
        int defaultOptions = 124;       ///< the flags used when "options" is not stored; 0x400 shows the viewport toolbar
    };

    /** The zoom steps offered by the zoom menu and the zoom combo, in percent. */
    inline constexpr std::array<int, 11> zoomLevels { 20, 25, 50, 75, 100, 110, 125, 150, 200, 300, 400 };
}
