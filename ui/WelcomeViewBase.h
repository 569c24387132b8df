#pragma once

#include "ui/ViewBase.h"

namespace cmn
{
    /** The base of the welcome view, shown while no document is open. Until it is first seen on
        screen it looks every half second; the first time it is, it tells the app-global object
        (welcomeViewShown), once.

        Message thread only.
    */
    class WelcomeViewBase : public ViewBase,
                            public juce::Timer
    {
    public:
        /** How often the view looks whether it is on screen yet. */
        static constexpr int showingPollMs = 500;

        WelcomeViewBase();
        ~WelcomeViewBase() override;

        /** True once the view was seen and the app-global object told. */
        bool hasNotifiedShown() const noexcept                      { return notified; }

        void timerCallback() override;
        void paint (juce::Graphics&) override                       {}
        void resized() override                                     {}

    private:
        bool notified = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WelcomeViewBase)
    };
}
