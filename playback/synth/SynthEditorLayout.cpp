#include "playback/synth/SynthEditorLayout.h"

#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        // Nearest integer, halves to the even neighbour.
        int nearest (double x)  { return (int) std::nearbyint (x); }
    }

    SynthEditorLayout::SynthEditorLayout (juce::Component& editor)
    {
        int line = 18, column = 14;

        if (auto* look = dynamic_cast<cmn::BaseLookAndFeel*> (&editor.getLookAndFeel()))
        {
            line = look->lineHeight > 0 ? look->lineHeight : line;
            column = look->charWidth > 0 ? look->charWidth : column;
        }

        topMargin = nearest (0.4 * line);
        sideMargin = nearest (0.52 * column);
        rowHeight = nearest (1.7 * line);
    }

    juce::Rectangle<int> SynthEditorLayout::inner (int width, int height) const
    {
        return { sideMargin, topMargin, juce::jmax (0, width - 2 * sideMargin), juce::jmax (0, height - 2 * topMargin) };
    }
}
