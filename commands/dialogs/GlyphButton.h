#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace pvl
{
    class GraphicsPainter;

    /** A toggle button whose face is a music symbol drawn by the painter, centred in the
        button in the button's text colour. */
    class GlyphButton : public juce::Button
    {
    public:
        /** Draws the symbol in a box of the given size whose top-left is the origin. */
        using DrawGlyph = std::function<void (GraphicsPainter&)>;

        GlyphButton (const juce::String& name, const juce::String& tooltip,
                     float glyphWidth, float glyphHeight, DrawGlyph draw);

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        const float glyphWidth, glyphHeight;
        const DrawGlyph draw;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlyphButton)
    };
}
