#include "commands/dialogs/GlyphButton.h"

#include "score/views/painter/GraphicsPainter.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    GlyphButton::GlyphButton (const juce::String& name, const juce::String& tooltip,
                              float width, float height, DrawGlyph drawGlyph)
        : juce::Button (name), glyphWidth (width), glyphHeight (height), draw (std::move (drawGlyph))
    {
        setTooltip (tooltip);
    }

    void GlyphButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        auto& lf = getLookAndFeel();
        const auto background = findColour (getToggleState() ? juce::TextButton::buttonOnColourId
                                                              : juce::TextButton::buttonColourId);
        lf.drawButtonBackground (g, *this, background, highlighted, down);

        const auto& scheme = cmn::getAppLookAndFeel();
        const auto colour = (getToggleState() ? scheme.highlightedTextColour : scheme.textColour)
                                .withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);

        const juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (juce::roundToInt (((float) getWidth() - glyphWidth) * 0.5f),
                     juce::roundToInt (((float) getHeight() - glyphHeight) * 0.5f));
        GraphicsPainter painter (g);
        painter.setColour (colour);
        painter.setFillColour (colour);
        draw (painter);
    }
}
