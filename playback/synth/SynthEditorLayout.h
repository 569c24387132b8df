#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    /** The layout units of the synth plug-in editors, from the look-and-feel's line and character
        units: margins, row height and the inner area. */
    struct SynthEditorLayout
    {
        explicit SynthEditorLayout (juce::Component& editor);

        /** The area inside the margins of a component of the given size. */
        juce::Rectangle<int> inner (int width, int height) const;

        /** The next row of at most one row height, over the area's full width. */
        juce::Rectangle<int> takeRow (juce::Rectangle<int>& area) const   { return area.removeFromTop (juce::jmin (area.getHeight(), rowHeight)); }

        int topMargin = 0, sideMargin = 0, rowHeight = 0;
    };
}
