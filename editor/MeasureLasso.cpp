#include "editor/MeasureLasso.h"

#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    MeasureLasso::MeasureLasso()
    {
        setOpaque (false);
        setInterceptsMouseClicks (false, false);
        setVisible (false);
    }

    MeasureLasso::~MeasureLasso() = default;

    void MeasureLasso::paint (juce::Graphics& g)
    {
        auto accent = juce::Colour (0xFF0078D7);

        if (auto* lnf = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel()))
            accent = lnf->accentColour;

        g.setColour (accent.withAlpha (0.15f));
        g.fillRect (getLocalBounds());
        g.setColour (accent);
        g.drawRect (getLocalBounds(), 1);
    }

    void MeasureLasso::showBetween (juce::Point<int> from, juce::Point<int> to)
    {
        setBounds (juce::Rectangle<int> (from, to));
        setVisible (true);
    }

    void MeasureLasso::dismiss()
    {
        setVisible (false);
    }
}
