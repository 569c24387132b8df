#include "ui/WelcomeViewBase.h"
#include "app/AppBase.h"

namespace cmn
{
    WelcomeViewBase::WelcomeViewBase()
    {
        startTimer (showingPollMs);
    }

    WelcomeViewBase::~WelcomeViewBase()
    {
        stopTimer();
    }

    void WelcomeViewBase::timerCallback()
    {
        bool seen = isShowing();

        // A view that is its own desktop window counts only while that window is not minimised.
        if (seen && isOnDesktop())
            if (auto* peer = getPeer())
                seen = ! peer->isMinimised();

        if (! seen)
            return;

        stopTimer();
        notified = true;

        juce::MessageManager::callAsync ([]
        {
            if (auto* app = dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating()))
                app->welcomeViewShown();
        });
    }
}
