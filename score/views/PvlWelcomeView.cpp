#include "score/views/PvlWelcomeView.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    PvlWelcomeView::PvlWelcomeView()
    {
        setOpaque (true);
    }

    PvlWelcomeView::~PvlWelcomeView()
    {
        picture = {};
    }

    void PvlWelcomeView::setPicture (const juce::Image& image)
    {
        picture = image;
        repaint();
    }

    void PvlWelcomeView::paint (juce::Graphics& g)
    {
        if (picture.isValid())
        {
            g.drawImage (picture, 0, 0, getWidth(), getHeight(), 0, 0, picture.getWidth(), picture.getHeight());
            return;
        }

        g.fillAll (cmn::getAppLookAndFeel().windowBackgroundColour);
    }
}
