#include "app/shell/services/PvlWelcomeView.h"
#include "app/shell/SarnGlobal.h"

namespace pvl
{
    void PvlWelcomeView::paint (juce::Graphics& g)
    {
        auto& lf = getLookAndFeel();
        g.fillAll (lf.findColour (juce::ResizableWindow::backgroundColourId));

        const auto font = lf.getAlertWindowMessageFont();
        auto area = getLocalBounds().withSizeKeepingCentre (getWidth(), (int) (font.getHeight() * 4.0f));

        juce::String name, version;

        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
        {
            name = app->getApplicationName();
            version = app->getVersionString().trim();
        }

        g.setColour (lf.findColour (juce::Label::textColourId));
        g.setFont (font.withHeight (font.getHeight() * 2.0f));
        g.drawText (name, area.removeFromTop (area.getHeight() / 2), juce::Justification::centredBottom);
        g.setFont (font);
        g.drawText (version, area, juce::Justification::centredTop);
    }
}
