#include "playback/graph/SwitchButtonVert.h"

#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    SwitchButtonVert::SwitchButtonVert()
        : juce::ToggleButton (juce::String())
    {
        setClickingTogglesState (true);
    }

    void SwitchButtonVert::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        auto& lf = cmn::getAppLookAndFeel();
        const auto bounds = getLocalBounds().toFloat();
        const auto width = juce::jmin (bounds.getWidth() * 0.4f, bounds.getHeight() * 0.3f);
        auto track = juce::Rectangle<float> (width, width * 2.0f).withCentre (bounds.getCentre());
        const auto on = getToggleState();

        g.setColour (on ? lf.accentColour : (down ? lf.buttonDownColour : highlighted ? lf.buttonOverColour : lf.buttonColour));
        g.fillRoundedRectangle (track, width * 0.5f);
        g.setColour (lf.buttonOutlineColour);
        g.drawRoundedRectangle (track.reduced (0.5f), width * 0.5f, 1.0f);

        const auto knob = (on ? track.removeFromTop (width) : track.removeFromBottom (width)).reduced (width * 0.15f);
        g.setColour (on ? lf.highlightedTextColour : lf.textColour);
        g.fillEllipse (knob);
    }
}
