#pragma once

#include "ui/SlidingPanelComponent.h"

#include <functional>

namespace cmn
{
    /** A small slide show that introduces part of the application: pages that advance every five
        seconds until the user picks one with a dot, a "Close" button and a "Don't show this window
        again" check box. Subclasses add the pages and store the check box. At most one shows at a
        time, in a call-out over its parent. Message thread only.
    */
    class QuickStartWizard : public juce::Component,
                             public juce::Button::Listener,
                             public juce::Timer
    {
    public:
        static constexpr int pageTimerMs = 5000;

        /** onClose runs (posted) once the window is gone, unless a newer window replaced it. */
        explicit QuickStartWizard (std::function<void()> onClose);
        ~QuickStartWizard() override;

        /** Shows the window (owned from here on) over the parent, titled "Quick Start: " and the name;
            a window larger than the parent, or without pages, is deleted instead. */
        static void showWizard (QuickStartWizard* window, juce::Component* parent, const juce::String& name);

        /** Closes the window on show without running its onClose. */
        static void closeCurrentWizard();

        /** The window on show, or null. */
        static QuickStartWizard* getCurrentWizard();

        /** Adds the pages to pagePanel. */
        virtual void createPages (juce::Component* parent) = 0;

        /** Stores the check box's state. */
        virtual void dontShowAgainChanged (bool dontShowAgain) = 0;

        juce::TextButton closeButton { "Close" };
        juce::ToggleButton dontShowAgainToggle { "Don't show this window again" };
        SlidingPanelComponent pagePanel;
        std::function<void()> onClose;

        void paint (juce::Graphics&) override;
        void resized() override;
        void buttonClicked (juce::Button*) override;
        void timerCallback() override;

    private:
        JUCE_DECLARE_WEAK_REFERENCEABLE (QuickStartWizard)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickStartWizard)
    };
}
