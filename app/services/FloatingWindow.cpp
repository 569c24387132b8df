#include "app/services/FloatingWindow.h"

namespace cmn
{
    namespace
    {
        // Message thread only, like the windows themselves.
        juce::Array<FloatingWindow*>& getRegistry()
        {
            static juce::Array<FloatingWindow*> windows;
            return windows;
        }
    }

    FloatingWindow::FloatingWindow (const juce::String& name, juce::Colour backgroundColour, int requiredButtons)
        : juce::DocumentWindow (name, backgroundColour, requiredButtons)
    {
        getRegistry().add (this);
    }

    FloatingWindow::~FloatingWindow()
    {
        getRegistry().removeFirstMatchingValue (this);
    }

    void FloatingWindow::hideAll()
    {
        for (auto* window : getRegistry())
        {
            if (window->isVisible())
            {
                window->hiddenByHideAll = true;
                window->setVisible (false);
            }
        }
    }

    void FloatingWindow::showAll()
    {
        for (auto* window : getRegistry())
        {
            if (window->hiddenByHideAll)
            {
                window->hiddenByHideAll = false;
                window->setVisible (true);
            }
        }
    }

    int FloatingWindow::getNumFloatingWindows()
    {
        return getRegistry().size();
    }
}
