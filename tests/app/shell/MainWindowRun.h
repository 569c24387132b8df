#pragma once

#include <gtest/gtest.h>

#include "app/AppBase.h"
#include "app/shell/SarnClientWnd.h"
#include "app/shell/SarnFrameWindow.h"
#include "app/shell/SarnGlobal.h"
#include "support/TestHelpers.h"

#include <cstdlib>

namespace main_window_test
{
    using pvl::SarnClientWnd;
    using pvl::SarnGlobal;
    using pvl::test::runMessageLoopUntil;
    using pvl::test::runMessageLoopFor;

    inline juce::File settingsFolder()
    {
        return pvl::test::getTestHome().getChildFile (".config").getChildFile ("Pelmor").getChildFile ("Quendra Sarn");
    }

    inline juce::File mainSettingsFile()   { return settingsFolder().getChildFile ("_app.settings"); }

    /** The application started in this process with its main window, as the application object
        does; the first-start questions are answered already unless a test wants them. */
    class MainWindowRun : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            settingsFolder().getParentDirectory().deleteRecursively();
            setenv (cmn::AppBase::audioDeviceTypesVariable, "fake", 1);
        }

        void TearDown() override
        {
            if (SarnGlobal::getInstanceWithoutCreating() != nullptr)
                stop();

            unsetenv (cmn::AppBase::audioDeviceTypesVariable);
        }

        static void writeMainSettings (bool deviceSelected, bool quickStartOff)
        {
            ASSERT_TRUE (settingsFolder().createDirectory());
            juce::String values;
            values << "<VALUE name=\"" << SarnClientWnd::deviceSelectedKey << "\" val=\"" << (deviceSelected ? 1 : 0) << "\"/>\n"
                   << "<VALUE name=\"" << SarnClientWnd::dontShowQuickStartKey << "\" val=\"" << (quickStartOff ? 1 : 0) << "\"/>\n";
            ASSERT_TRUE (mainSettingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                                             + values + "</PROPERTIES>\n"));
        }

        static SarnClientWnd& start()
        {
            auto* app = SarnGlobal::getInstance();
            app->startUp();
            app->initialiseWithCommandLine ({});
            auto* client = dynamic_cast<SarnClientWnd*> (app->getMainClientWindow());
            EXPECT_NE (client, nullptr);
            EXPECT_TRUE (runMessageLoopUntil ([client] { return client->getViewState() == cmn::ClientWndBase::editorView; }));
            return *client;
        }

        static void stop()
        {
            auto* app = SarnGlobal::getInstanceWithoutCreating();
            app->closeMainWindow();
            app->shutDown();
            SarnGlobal::deleteInstance();
        }

        static pvl::SarnFrameWindow* frame()
        {
            return dynamic_cast<pvl::SarnFrameWindow*> (SarnGlobal::getInstance()->getMainWindow());
        }

        /** A key press as the window system delivers it, to the focused component of the window. */
        static void pressKey (juce::Component& inWindow, const juce::KeyPress& key)
        {
            if (auto* peer = inWindow.getPeer())
                peer->handleKeyPress (key);
        }
    };

    // A key no command takes by default: the song views serve the commands of the default keys.
    inline const juce::KeyPress testKey (juce::KeyPress::F12Key);
}
