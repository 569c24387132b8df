#include "app/services/FrameWndBase.h"
#include "app/AppBase.h"

namespace cmn
{
    namespace
    {
        AppBase* getOwningApplication()
        {
            return dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());
        }
    }

    FrameWndBase::FrameWndBase (const juce::String& title, std::shared_ptr<ClientWndBase> clientWindow)
        : juce::DocumentWindow (title,
                                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                juce::DocumentWindow::allButtons),
          client (std::move (clientWindow))
    {
        setUsingNativeTitleBar (true);
        setResizable (true, false);
        setContentNonOwned (client.get(), false);

        const auto area = AppBase::getMainDisplayArea();
        setResizeLimits (juce::jmin (area.getWidth(), minimumWidth), juce::jmin (area.getHeight(), minimumHeight),
                         maximumSize, maximumSize);

        if (auto* app = getOwningApplication())
            restoreWindowStateFromString (app->restoreWindowPosition());
    }

    FrameWndBase::~FrameWndBase()
    {
        if (auto* app = getOwningApplication())
            app->saveWindowState (this);

        clearContentComponent();
    }

    void FrameWndBase::closeButtonPressed()
    {
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->systemRequestedQuit();
        else if (auto* app = getOwningApplication())
            app->systemRequestedQuit();
    }
}
