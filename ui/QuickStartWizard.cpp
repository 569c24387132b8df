#include "ui/QuickStartWizard.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/CallOutDialog.h"
#include "ui/FullClientDialog.h"

namespace cmn
{
    namespace
    {
        juce::WeakReference<QuickStartWizard>& currentWizard()
        {
            static juce::WeakReference<QuickStartWizard> current;
            return current;
        }
    }

    QuickStartWizard::QuickStartWizard (std::function<void()> close) : onClose (std::move (close))
    {
        setOpaque (true);
        const int buttonHeight = uiScaleX (1.8f);

        closeButton.setSize (3 * buttonHeight, buttonHeight);
        closeButton.addListener (this);
        addAndMakeVisible (closeButton);

        dontShowAgainToggle.setSize (10, buttonHeight);
        getLookAndFeel().changeToggleButtonWidthToFitText (dontShowAgainToggle);
        dontShowAgainToggle.addListener (this);
        addAndMakeVisible (dontShowAgainToggle);

        addAndMakeVisible (pagePanel);

        setSize (uiScaleY (54.0f), uiScaleX (28.0f));
        startTimer (pageTimerMs);
    }

    QuickStartWizard::~QuickStartWizard()
    {
        stopTimer();

        if (onClose != nullptr)
            juce::MessageManager::callAsync (onClose);
    }

    QuickStartWizard* QuickStartWizard::getCurrentWizard()
    {
        return currentWizard().get();
    }

    void QuickStartWizard::showWizard (QuickStartWizard* window, juce::Component* parent, const juce::String& name)
    {
        if (window == nullptr)
            return;

        std::unique_ptr<QuickStartWizard> owned (window);

        if (parent != nullptr && (parent->getWidth() < window->getWidth() || parent->getHeight() < window->getHeight()))
            return;

        if (window->pagePanel.getNumPages() == 0)
            window->createPages (parent);

        if (window->pagePanel.getNumPages() == 0)
            return;

        closeCurrentWizard();

        currentWizard() = owned.get();
        CallOutDialog::launchAsync ("Quick Start" + juce::String (": ") + name, owned.release(), {}, parent);
    }

    void QuickStartWizard::closeCurrentWizard()
    {
        if (auto* window = currentWizard().get())
        {
            window->onClose = nullptr;
            FullClientDialog::closeModal (window, 0);
        }
    }

    void QuickStartWizard::paint (juce::Graphics& g)
    {
        g.fillAll (getAppLookAndFeel().toolbarColour);
    }

    void QuickStartWizard::resized()
    {
        const int m = uiScaleX (0.6f);
        const int e = juce::jmax (0, getWidth() - 2 * m);
        int a = juce::jmax (0, getHeight() - 2 * m);
        a -= juce::jmin (a, m);
        const int c = juce::jmin (closeButton.getHeight(), a);
        a -= c;

        const int d = juce::jmin (closeButton.getWidth(), e);
        closeButton.setBounds (e + m - d, a + m, d, c);
        dontShowAgainToggle.setBounds (m, a + m, juce::jmin (e - d, dontShowAgainToggle.getWidth()), c);
        pagePanel.setBounds (0, 0, juce::jmax (0, e + 2 * m), juce::jmax (0, a + 2 * m - juce::jmin (a, 2 * m)));
    }

    void QuickStartWizard::buttonClicked (juce::Button* button)
    {
        if (button == &closeButton)
            FullClientDialog::closeModal (this, 0);
        else if (button == &dontShowAgainToggle)
            dontShowAgainChanged (dontShowAgainToggle.getToggleState());
    }

    void QuickStartWizard::timerCallback()
    {
        if (pagePanel.isPageChosenByUser())
        {
            stopTimer();
            return;
        }

        const int count = pagePanel.getNumPages();

        if (count > 0)
            pagePanel.goToPage ((pagePanel.getCurrentPage() + 1) % count, true);
    }
}
