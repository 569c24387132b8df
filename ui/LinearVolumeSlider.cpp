#include "ui/LinearVolumeSlider.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    LinearVolumeSlider::LinearVolumeSlider() : juce::Slider (juce::String())
    {
        setSliderStyle (juce::Slider::LinearBar);
    }

    void LinearVolumeSlider::paint (juce::Graphics& g)
    {
        auto& lf = getAppLookAndFeel();
        const float w = (float) getWidth(), h = (float) getHeight();
        const float inner = juce::jmax (w - 2.0f, 0.0f);
        const float top = h / 5.0f;
        const float wedge = juce::jmax (3.0f * h / 5.0f, 0.0f);
        const float bottom = top + wedge;

        const auto range = getRange();
        const float f = range.getLength() > 0.0 ? (float) ((getValue() - range.getStart()) / range.getLength()) : 0.0f;
        const float valueX = inner * f;
        const float valueHeight = wedge * f;

        juce::Path background;
        background.startNewSubPath (1.0f, bottom);
        background.lineTo (inner + 1.0f, top);
        background.lineTo (inner + 1.0f, bottom);
        background.closeSubPath();
        g.setColour (lf.outlineColour.withAlpha ((juce::uint8) 0x40));
        g.fillPath (background);

        if (f <= 0.0f)
            return;

        juce::Path value;
        value.startNewSubPath (1.0f, bottom);
        value.lineTo (valueX, bottom - valueHeight);
        value.lineTo (valueX, bottom);
        value.closeSubPath();
        g.setColour (lf.accentColour.withAlpha ((juce::uint8) 0x59));
        g.fillPath (value);
    }
}
