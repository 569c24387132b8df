#include "ui/FloatingWindow.h"
#include "ui/CallOutDialog.h"

namespace cmn
{
    namespace
    {
        juce::CriticalSection& getRegistryLock()
        {
            static juce::CriticalSection lock;
            return lock;
        }

        juce::Array<FloatingWindow*>& getRegistry()
        {
            static juce::Array<FloatingWindow*> windows;
            return windows;
        }
    }

    FloatingWindow::FloatingWindow (const juce::String& name, juce::Colour backgroundColour, int requiredButtons)
        : juce::DocumentWindow (name, backgroundColour, requiredButtons)
    {
        hideCount = isVisible() ? 0 : 1;
        addComponentListener (this);

        const juce::ScopedLock sl (getRegistryLock());
        getRegistry().add (this);
    }

    FloatingWindow::~FloatingWindow()
    {
        {
            const juce::ScopedLock sl (getRegistryLock());
            getRegistry().removeFirstMatchingValue (this);
        }

        removeComponentListener (this);
    }

    void FloatingWindow::componentVisibilityChanged (juce::Component& component)
    {
        if (&component == this)
            hideCount = isVisible() ? 0 : 1;
    }

    void FloatingWindow::hideAll()
    {
        auto& modals = *juce::ModalComponentManager::getInstance();
        const int numModals = modals.getNumModalComponents();

        // The modal manager counts from the active component (0) back to the earliest.
        for (int i = numModals; --i >= 0;)
            if (auto* callOut = dynamic_cast<CallOutDialog*> (modals.getModalComponent (i)))
                callOut->postCommandMessage (CallOutDialog::dismissCommandId);

        const juce::ScopedLock sl (getRegistryLock());

        for (auto* window : getRegistry())
        {
            if (window->isVisible())
                window->setVisible (false);
            else
                ++window->hideCount;
        }
    }

    void FloatingWindow::showAll()
    {
        bool alwaysOnTopShown = false;

        {
            const juce::ScopedLock sl (getRegistryLock());

            for (auto* window : getRegistry())
            {
                if (window->isVisible())
                {
                    window->hideCount = 0;
                }
                else if (window->hideCount <= 1)
                {
                    window->hideCount = 0;
                    window->setVisible (true);
                    alwaysOnTopShown = alwaysOnTopShown || window->isAlwaysOnTop();
                }
                else
                {
                    --window->hideCount;
                }
            }
        }

        // Modal components stay above the windows that came back; only the last takes the focus.
        auto& modals = *juce::ModalComponentManager::getInstance();
        const int numModals = modals.getNumModalComponents();

        for (int i = 0; i < numModals; ++i)
        {
            if (auto* modal = modals.getModalComponent (i))
            {
                if (alwaysOnTopShown && ! modal->isAlwaysOnTop())
                    modal->setAlwaysOnTop (true);

                modal->toFront (i == numModals - 1);
            }
        }
    }

    int FloatingWindow::getNumFloatingWindows()
    {
        const juce::ScopedLock sl (getRegistryLock());
        return getRegistry().size();
    }
}
