#include <gtest/gtest.h>

#include "app/AppBase.h"
#include "app/shell/SarnGlobal.h"
#include "app/shell/SarnClientWnd.h"
#include "support/TestHelpers.h"

#include <cstdlib>

namespace shortcut_keys_test
{
    using pvl::SarnGlobal;

    /** Records the commands it is asked to perform. */
    struct RecordingTarget : juce::ApplicationCommandTarget
    {
        juce::ApplicationCommandTarget* getNextCommandTarget() override             { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override            { ids.addArray (known); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override { info.commandID = id; info.flags = 0; }
        bool perform (const InvocationInfo& info) override                          { performed.add (info.commandID); return true; }

        juce::Array<juce::CommandID> known, performed;
    };

    template <typename Type>
    Type* findIn (juce::Component& parent)
    {
        if (auto* found = dynamic_cast<Type*> (&parent))
            return found;

        for (auto* child : parent.getChildren())
            if (auto* found = findIn<Type> (*child))
                return found;

        return nullptr;
    }

    // The main window registers every command with its default key and listens for the keys in
    // the form the X11 back end delivers them: Shift+; arrives as ':' with Shift.
    TEST (SarnClientWndKeys, TheDefaultKeysReachTheirCommandsAsTheWindowSystemTypesThem)
    {
        setenv (cmn::AppBase::audioDeviceTypesVariable, "fake", 1);
        auto* app = SarnGlobal::getInstance();
        app->startUp();
        app->initialiseWithCommandLine ({});

        {
            auto* mainWindow = app->getMainWindow();
            ASSERT_NE (mainWindow, nullptr);
            auto* client = findIn<pvl::SarnClientWnd> (*mainWindow);
            ASSERT_NE (client, nullptr);

            auto& commandManager = app->getCommandManager();
            EXPECT_GE (commandManager.getNumCommands(), 243);
            EXPECT_TRUE (commandManager.getKeyMappings()->containsMapping (0x31006, juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));

            RecordingTarget target;
            target.known = { 0x3a001, 0x3a002, 0x3a014 };
            commandManager.setFirstCommandTarget (&target);

            client->setWantsKeyboardFocus (true);
            client->grabKeyboardFocus();
            pvl::test::runMessageLoopFor (30);
            ASSERT_TRUE (client->hasKeyboardFocus (false));

            auto* peer = mainWindow->getPeer();
            ASSERT_NE (peer, nullptr);
            peer->handleKeyPress (juce::KeyPress (':', juce::ModifierKeys::shiftModifier, ':'));     // heavily accented
            peer->handleKeyPress (juce::KeyPress ('<', juce::ModifierKeys::shiftModifier, '<'));     // fade in
            peer->handleKeyPress (juce::KeyPress (';', juce::ModifierKeys(), ';'));                   // accented
            EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return target.performed.size() >= 3; }));
            EXPECT_EQ (target.performed, (juce::Array<juce::CommandID> { 0x3a002, 0x3a014, 0x3a001 }));

            commandManager.setFirstCommandTarget (nullptr);
        }

        app->closeMainWindow();
        app->shutDown();
        SarnGlobal::deleteInstance();
        unsetenv (cmn::AppBase::audioDeviceTypesVariable);
    }
}
