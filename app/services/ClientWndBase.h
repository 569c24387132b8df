#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The content of a frame window: the component that shows the application's views and
        answers its commands. The main one registers itself with the app-global object as the main
        client window for as long as it exists.

        The least form the shell needs until the client windows' own issue: no views, no
        commands, and no document that could refuse to close.
    */
    class ClientWndBase : public juce::Component,
                          public juce::ApplicationCommandTarget
    {
    public:
        /** With isMainWindow set, the window registers as the app-global object's main client window. */
        explicit ClientWndBase (bool isMainWindow);
        ~ClientWndBase() override;

        /** Registers the window's commands and restores the shortcut keys; false when the window
            cannot be used. */
        virtual bool initialise()                                    { return true; }

        /** Whether the document shown may be closed (asking the user first when allowed); true
            when no document is shown. */
        virtual bool canCloseDocument (bool mayAskUser)              { return true; }

        /** Asks the application to quit, once the document shown agrees to close; the settings
            view's exit entry calls it after leaving the view. */
        virtual void requestQuit();

        /** The settings view's two action entries; nothing happens in the base. */
        virtual void runSettingsAction1()                            {}
        virtual void runSettingsAction2()                            {}

        /** True for the application's main client window. */
        bool isMainWindow() const noexcept                           { return mainWindow; }

        // juce::ApplicationCommandTarget
        juce::ApplicationCommandTarget* getNextCommandTarget() override          { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>&) override             {}
        void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
        bool perform (const InvocationInfo&) override                            { return false; }

    private:
        const bool mainWindow;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClientWndBase)
    };
}
