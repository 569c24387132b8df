#include "UiDriver.h"
#include "UiTestSupport.h"

#include "app/AppBase.h"
#include "ui/ClientWndBase.h"
#include "support/TestHelpers.h"
#include "ui/FullClientDialog.h"
#include "ui/LobbyKeyMappingPage.h"

using namespace pvl::test::ui;
using pvl::test::runMessageLoopFor;
using pvl::test::runMessageLoopUntil;

namespace shortcut_keys_test
{
    using Editor = cmn::LobbyKeyMappingPage::ShortcutKeysEditor;

    enum Commands
    {
        undoCmd = 101, redoCmd, lockedCmd, hiddenCmd, fourKeysCmd, openCmd, secretCmd
    };

    /** An app-global object with a settings file of the test and a few commands in categories whose
        names hold blanks: a read-only one, a hidden one and one with four keys. */
    struct KeysTestApp : cmn::AppBase
    {
        explicit KeysTestApp (const juce::File& file)
        {
            settings = std::make_unique<juce::PropertiesFile> (file, juce::PropertiesFile::Options());
            cmn::AppGlobalHook::setInstance (this);
            getCommandManager().registerAllCommandsForTarget (this);
            getCommandManager().getKeyMappings()->resetToDefaultMappings();
        }

        ~KeysTestApp() override   { cmn::AppGlobalHook::setInstance (nullptr); }

        int getResourceCount() const override       { return 0; }
        juce::PropertiesFile* getSettings() override { return settings.get(); }

        void getAllCommands (juce::Array<juce::CommandID>& ids) override
        {
            ids.addArray ({ undoCmd, redoCmd, lockedCmd, hiddenCmd, fourKeysCmd, openCmd, secretCmd });
        }

        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            const auto ctrl = juce::ModifierKeys::ctrlModifier;

            switch (id)
            {
                case undoCmd:     info.setInfo ("Undo", "Undoes the last edit", "Edit Notes", 0);
                                  info.addDefaultKeypress ('z', ctrl); break;
                case redoCmd:     info.setInfo ("Redo", "Redoes the last edit", "Edit Notes", 0);
                                  info.addDefaultKeypress ('y', ctrl); break;
                case lockedCmd:   info.setInfo ("Locked", "Cannot change", "Edit Notes", juce::ApplicationCommandInfo::readOnlyInKeyEditor);
                                  info.addDefaultKeypress (juce::KeyPress::F2Key, 0); break;
                case hiddenCmd:   info.setInfo ("Hidden", "Not listed", "Edit Notes", juce::ApplicationCommandInfo::hiddenFromKeyEditor); break;
                case fourKeysCmd: info.setInfo ("Four keys", "Has four keys", "File Menu", 0);
                                  for (auto k : { juce::KeyPress::F5Key, juce::KeyPress::F6Key, juce::KeyPress::F7Key, juce::KeyPress::F8Key })
                                      info.addDefaultKeypress (k, 0);
                                  break;
                case openCmd:     info.setInfo ("Open", "Opens a file", "File Menu", 0); break;
                case secretCmd:   info.setInfo ("Secret", "Hidden alone", "Secret Stuff", juce::ApplicationCommandInfo::hiddenFromKeyEditor); break;
                default: break;
            }
        }

        bool perform (const InvocationInfo&) override   { return true; }

        juce::KeyPressMappingSet& keys()                { return *getCommandManager().getKeyMappings(); }

        std::unique_ptr<juce::PropertiesFile> settings;
    };

    /** The page inside the main client window on screen, as a settings view shows it. */
    struct KeysFixture
    {
        explicit KeysFixture (KeysTestApp&)
        {
            client.setBounds (0, 0, 900, 700);
            window = std::make_unique<TestWindow> (client, 900, 700);
            open();
        }

        ~KeysFixture()
        {
            closeAllModals();
            page.reset();
        }

        void open()
        {
            page = std::make_unique<cmn::LobbyKeyMappingPage> (7, nullptr);
            page->setBounds (0, 0, 900, 700);
            client.addAndMakeVisible (*page);
            runMessageLoopFor (30);
        }

        static void closeAllModals()
        {
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            runMessageLoopFor (30);
        }

        Editor& editor()    { return *page->getEditor(); }

        Editor::CategoryItem* category (const juce::String& name)
        {
            auto& top = editor().getTopLevelItem();

            for (int i = 0; i < top.getNumSubItems(); ++i)
                if (auto* c = dynamic_cast<Editor::CategoryItem*> (top.getSubItem (i)); c != nullptr && c->categoryName == name)
                    return c;

            return nullptr;
        }

        Editor::ItemComponent* row (juce::CommandID id)
        {
            std::function<Editor::ItemComponent* (juce::Component&)> search = [&] (juce::Component& c) -> Editor::ItemComponent*
            {
                if (auto* r = dynamic_cast<Editor::ItemComponent*> (&c); r != nullptr && r->commandID == id)
                    return r;

                for (auto* child : c.getChildren())
                    if (auto* found = search (*child))
                        return found;

                return nullptr;
            };

            return search (editor());
        }

        template <typename Type>
        Type* dialogContent()
        {
            auto* app = dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating());
            auto* dialog = dynamic_cast<cmn::FullClientDialog*> (app->getFullClientDialog());
            return dialog != nullptr ? dynamic_cast<Type*> (dialog->getContent()) : nullptr;
        }

        TestClientWindow client { true };
        std::unique_ptr<TestWindow> window;
        std::unique_ptr<cmn::LobbyKeyMappingPage> page;
    };

    juce::Array<juce::KeyPress> keysOf (KeysTestApp& app, juce::CommandID id)
    {
        return app.keys().getKeyPressesAssignedToCommand (id);
    }

    juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                return b;

        return nullptr;
    }

    juce::String labelText (juce::Component& window)
    {
        for (auto* child : window.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                return l->getText();

        return {};
    }
}

using namespace shortcut_keys_test;

TEST (ShortcutKeysPage, RowsShowAtMostThreeKeysAndHideWhatTheCommandsAsk)
{
    useTheme (false);
    cmn::FullClientDialog::installAppHook();
    KeysTestApp app (pvl::test::makeTempFolder ("keys").getChildFile ("settings.xml"));
    KeysFixture f (app);

    // Categories in the manager's order; one whose only command is hidden is left out.
    auto& top = f.editor().getTopLevelItem();
    ASSERT_EQ (top.getNumSubItems(), 2);
    EXPECT_NE (f.category ("Edit Notes"), nullptr);
    EXPECT_NE (f.category ("File Menu"), nullptr);
    EXPECT_EQ (f.category ("Edit Notes")->getNumSubItems(), 3);     // the hidden command has no row
    EXPECT_EQ (f.row (hiddenCmd), nullptr);

    struct Case { juce::CommandID id; int buttons; int visibleKeys; bool addShown; bool enabled; };
    const Case cases[] = {
        { fourKeysCmd, 4, 3, false, true },     // three of its four keys, no add button
        { undoCmd,     2, 1, true,  true },
        { openCmd,     1, 0, true,  true },
        { lockedCmd,   2, 1, true,  false },    // read-only: every button disabled
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* r = f.row (c.id);
        ASSERT_NE (r, nullptr);
        ASSERT_EQ (r->getNumButtons(), c.buttons);
        int visibleKeys = 0;

        for (int i = 0; i < r->getNumButtons(); ++i)
        {
            auto* b = r->getButton (i);
            EXPECT_EQ (b->isEnabled(), c.enabled);

            if (b->keyNum >= 0 && b->isVisible())
                ++visibleKeys;
        }

        EXPECT_EQ (visibleKeys, c.visibleKeys);
        EXPECT_EQ (r->getButton (r->getNumButtons() - 1)->keyNum, -1);
        EXPECT_EQ (r->getButton (r->getNumButtons() - 1)->isVisible(), c.addShown);
    }

    // The key buttons carry the key's description and sit right-aligned, in order, 5 apart.
    auto* four = f.row (fourKeysCmd);
    EXPECT_EQ (four->getButton (0)->getName(), juce::KeyPress (juce::KeyPress::F5Key).getTextDescription());
    EXPECT_EQ (four->getButton (3)->getRight(), four->getWidth() - 4);
    EXPECT_EQ (four->getButton (1)->getRight(), four->getButton (2)->getX() - 5);

    // Removing a key through the key's menu: with three keys left there is still no add button;
    // with two it is back once the tree rebuilt.
    four->getButton (0)->menuItemChosen (2);
    EXPECT_EQ (keysOf (app, fourKeysCmd).size(), 3);
    EXPECT_FALSE (keysOf (app, fourKeysCmd).contains (juce::KeyPress (juce::KeyPress::F5Key)));
    const auto f6 = juce::KeyPress (juce::KeyPress::F6Key).getTextDescription();
    ASSERT_TRUE (runMessageLoopUntil ([&] { auto* r = f.row (fourKeysCmd); return r != nullptr && r->getButton (0)->getName() == f6; }));
    EXPECT_FALSE (f.row (fourKeysCmd)->getButton (3)->isVisible());

    f.row (fourKeysCmd)->getButton (0)->menuItemChosen (2);
    ASSERT_TRUE (runMessageLoopUntil ([&] { auto* r = f.row (fourKeysCmd); return r != nullptr && r->getNumButtons() == 3; }));
    EXPECT_TRUE (f.row (fourKeysCmd)->getButton (2)->isVisible());
    EXPECT_EQ (f.row (fourKeysCmd)->getButton (2)->keyNum, -1);

    // The tree is as tall as its rows, with the reset button under it.
    const int rows = 2 + 3 + 2;
    EXPECT_EQ (f.editor().getVisibleRowsHeight(), rows * Editor::getRowHeight());
    EXPECT_EQ (f.editor().tree.getHeight(), rows * Editor::getRowHeight() + 8);
    EXPECT_EQ (f.editor().resetButton.getY(), f.editor().tree.getHeight() + 6);
}

TEST (ShortcutKeysPage, AKeyHeldByAnotherCommandMovesOnlyAfterTheQuestion)
{
    useTheme (false);
    cmn::FullClientDialog::installAppHook();
    KeysTestApp app (pvl::test::makeTempFolder ("keys").getChildFile ("settings.xml"));
    KeysFixture f (app);
    const juce::KeyPress ctrlZ ('z', juce::ModifierKeys::ctrlModifier, 0);

    // "Change" on the second of four keys opens the capture window in a full-client dialog.
    f.row (fourKeysCmd)->getButton (1)->menuItemChosen (1);
    auto* entry = f.dialogContent<Editor::ChangeKeyButton::KeyEntryWindow>();
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (labelText (*entry), "Please press a key combination now...");

    entry->grabKeyboardFocus();
    ASSERT_TRUE (pressKey (*entry, ctrlZ));
    EXPECT_EQ (labelText (*entry), "Key: " + ctrlZ.getTextDescription() + "\n\n(Currently assigned to \"Undo\")");

    // OK: the dialog closes, then the question comes up; nothing has changed yet.
    mouse::click (entry->okButton, entry->okButton.getLocalBounds().getCentre());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return f.dialogContent<juce::Component>() != nullptr
                                                   && findButton (*f.dialogContent<juce::Component>(), "Re-assign") != nullptr; }));
    auto* question = f.dialogContent<juce::Component>();
    EXPECT_EQ (labelText (*question), "This key is already assigned to the command \"Undo\"\n\n"
                                      "Do you want to re-assign it to this new command instead?");
    EXPECT_TRUE (keysOf (app, undoCmd).contains (ctrlZ));

    // Re-assign: the other command loses the key, this one gets it in place of its second key.
    auto* reassign = findButton (*question, "Re-assign");
    mouse::click (*reassign, reassign->getLocalBounds().getCentre());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return f.dialogContent<juce::Component>() == nullptr; }));
    EXPECT_FALSE (keysOf (app, undoCmd).contains (ctrlZ));
    const auto four = keysOf (app, fourKeysCmd);
    ASSERT_EQ (four.size(), 4);
    EXPECT_EQ (four[0], juce::KeyPress (juce::KeyPress::F5Key));
    EXPECT_EQ (four[1], ctrlZ);
    EXPECT_EQ (four[2], juce::KeyPress (juce::KeyPress::F7Key));

    // A free key is assigned at once, appended by the add button; no key at all changes nothing.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return f.row (openCmd) != nullptr; }));
    auto* add = f.row (openCmd)->getButton (0);
    mouse::click (*add, add->getLocalBounds().getCentre());
    entry = f.dialogContent<Editor::ChangeKeyButton::KeyEntryWindow>();
    ASSERT_NE (entry, nullptr);
    mouse::click (entry->okButton, entry->okButton.getLocalBounds().getCentre());
    runMessageLoopFor (250);
    EXPECT_TRUE (keysOf (app, openCmd).isEmpty());
    EXPECT_EQ (f.dialogContent<juce::Component>(), nullptr);

    add = f.row (openCmd)->getButton (0);
    mouse::click (*add, add->getLocalBounds().getCentre());
    entry = f.dialogContent<Editor::ChangeKeyButton::KeyEntryWindow>();
    ASSERT_NE (entry, nullptr);
    entry->grabKeyboardFocus();
    pressKey (*entry, juce::KeyPress (juce::KeyPress::F9Key));
    EXPECT_EQ (labelText (*entry), "Key: " + juce::KeyPress (juce::KeyPress::F9Key).getTextDescription());
    mouse::click (entry->okButton, entry->okButton.getLocalBounds().getCentre());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return keysOf (app, openCmd).size() == 1; }));
    EXPECT_EQ (keysOf (app, openCmd)[0], juce::KeyPress (juce::KeyPress::F9Key));
    EXPECT_EQ (f.dialogContent<juce::Component>(), nullptr);
}

TEST (ShortcutKeysPage, AQuestionClosedWithoutReassignKeepsTheKeys)
{
    useTheme (false);
    cmn::FullClientDialog::installAppHook();
    KeysTestApp app (pvl::test::makeTempFolder ("keys").getChildFile ("settings.xml"));
    KeysFixture f (app);
    const juce::KeyPress ctrlY ('y', juce::ModifierKeys::ctrlModifier, 0);

    f.row (undoCmd)->getButton (0)->setNewKey (ctrlY, false);
    auto* question = f.dialogContent<juce::Component>();
    ASSERT_NE (question, nullptr);
    ASSERT_NE (findButton (*question, "Re-assign"), nullptr);
    cmn::FullClientDialog::closeModal (question, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return f.dialogContent<juce::Component>() == nullptr; }));
    EXPECT_TRUE (keysOf (app, redoCmd).contains (ctrlY));
    EXPECT_FALSE (keysOf (app, undoCmd).contains (ctrlY));

    // An invalid key never opens anything.
    f.row (undoCmd)->getButton (0)->setNewKey (juce::KeyPress(), false);
    EXPECT_EQ (f.dialogContent<juce::Component>(), nullptr);
}

TEST (ShortcutKeysPage, CategoryOpennessSurvivesRebuildsAndTheNextOpening)
{
    useTheme (false);
    cmn::FullClientDialog::installAppHook();
    KeysTestApp app (pvl::test::makeTempFolder ("keys").getChildFile ("settings.xml"));

    EXPECT_EQ (cmn::LobbyKeyMappingPage::getOpennessKey ("File Menu"), "key.mapping.openness.file_menu");
    EXPECT_EQ (cmn::LobbyKeyMappingPage::getOpennessKey ("Edit Notes"), "key.mapping.openness.edit_notes");

    {
        KeysFixture f (app);

        // A first build with nothing stored shows every category open.
        EXPECT_TRUE (f.category ("File Menu")->isOpen());
        EXPECT_TRUE (f.category ("Edit Notes")->isOpen());

        f.category ("File Menu")->setOpen (false);
        EXPECT_EQ (f.category ("File Menu")->getNumSubItems(), 0);

        // A key change rebuilds the tree and keeps the closed category closed.
        app.keys().addKeyPress (openCmd, juce::KeyPress (juce::KeyPress::F11Key));
        app.keys().sendSynchronousChangeMessage();
        EXPECT_FALSE (f.category ("File Menu")->isOpen());
        EXPECT_TRUE (f.category ("Edit Notes")->isOpen());
        EXPECT_FALSE (app.settings->getBoolValue ("key.mapping.openness.file_menu", true));
    }

    // Closing the page stored both states; the next page opens as the user left it.
    EXPECT_FALSE (app.settings->getBoolValue ("key.mapping.openness.file_menu", true));
    EXPECT_TRUE (app.settings->getBoolValue ("key.mapping.openness.edit_notes", false));

    KeysFixture again (app);
    EXPECT_FALSE (again.category ("File Menu")->isOpen());
    EXPECT_EQ (again.category ("File Menu")->getNumSubItems(), 0);
    EXPECT_TRUE (again.category ("Edit Notes")->isOpen());
    EXPECT_EQ (again.editor().getVisibleRowsHeight(), (2 + 3) * Editor::getRowHeight());
}

TEST (ShortcutKeysPage, ResetAsksFirstAndCancelChangesNothing)
{
    useTheme (false);
    cmn::FullClientDialog::installAppHook();
    KeysTestApp app (pvl::test::makeTempFolder ("keys").getChildFile ("settings.xml"));
    KeysFixture f (app);
    app.keys().removeKeyPress (undoCmd, 0);

    auto answer = [&] (const juce::String& buttonText)
    {
        f.editor().resetButton.triggerClick();
        juce::AlertWindow* alert = nullptr;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return (alert = findOnDesktop<juce::AlertWindow>()) != nullptr; }));
        EXPECT_EQ (alert->getName(), "Reset to defaults");
        auto* button = findButton (*alert, buttonText);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return findOnDesktop<juce::AlertWindow>() == nullptr; }));
        runMessageLoopFor (30);
    };

    answer ("Cancel");
    EXPECT_TRUE (keysOf (app, undoCmd).isEmpty());

    answer ("Reset");
    EXPECT_EQ (keysOf (app, undoCmd).size(), 1);
}
