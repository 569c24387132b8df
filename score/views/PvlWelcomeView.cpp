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

        // The view may paint before the application installs its theme: its own look-and-feel
        // answers then.
        if (auto* lf = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel()))
            g.fillAll (lf->windowBackgroundColour);
        else
            g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
    }
}
