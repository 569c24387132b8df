#include "MainWindowRun.h"

#include "app/AppBase.h"
#include "app/shell/PopupMenus.h"
#include "app/shell/SarnClientWnd.h"
#include "app/shell/SarnFrameWindow.h"
#include "app/shell/SarnGlobal.h"
#include "app/shell/services/SarnLobbyView.h"
#include "score/views/SongDocEditor.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/SongDocFactory.h"
#include "score/model/VornDeviceManager.h"
#include "score/model/VornPluginInstance.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/model/Marker.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "support/TestHelpers.h"
#include "ui/QuickStartWizard.h"

#include <cstdlib>

using namespace main_window_test;

//==============================================================================
TEST_F (MainWindowRun, RegistersEveryCommandAndAnswersItsOwnTable)
{
    writeMainSettings (true, true);
    auto& client = start();
    auto* app = SarnGlobal::getInstance();
    auto& commands = app->getCommandManager();

    for (auto id : app->getActionManager()->getActionIds())
        EXPECT_NE (commands.getCommandForID (id), nullptr) << juce::String::toHexString (id);

    juce::Array<juce::CommandID> listed;
    client.getAllCommands (listed);
    const auto renderers = app->getAvailableRenderers();
    ASSERT_EQ (listed.size(), 17 + juce::jmin (3, renderers.size()));
    EXPECT_EQ (listed[0], 0x30000);
    EXPECT_EQ (listed[16], 0x3D004);

    for (int n = 0; n < juce::jmin (3, renderers.size()); ++n)
    {
        EXPECT_EQ (listed[17 + n], 0x32001 + n);
        juce::ApplicationCommandInfo info (0x32001 + n);
        client.getCommandInfo (0x32001 + n, info);
        EXPECT_EQ (info.shortName, "Use " + renderers[n]);
        EXPECT_EQ (info.description, "Uses the " + renderers[n] + " engine to render the UI");
        EXPECT_EQ (info.categoryName, "General");
        EXPECT_NE (info.flags & juce::ApplicationCommandInfo::dontTriggerVisualFeedback, 0);
    }

    struct Case { int id; const char* name; };
    for (auto c : { Case { 0x32004, "Toggle repaint display" }, Case { 0x32005, "Force D2D draw via DC" } })
    {
        juce::ApplicationCommandInfo before (c.id), after (c.id);
        client.getCommandInfo (c.id, before);
        EXPECT_EQ (before.shortName, c.name);
        EXPECT_EQ ((before.flags & juce::ApplicationCommandInfo::isTicked) != 0, false);
        EXPECT_TRUE (client.perform (juce::ApplicationCommandTarget::InvocationInfo (c.id)));
        client.getCommandInfo (c.id, after);
        EXPECT_NE (after.flags & juce::ApplicationCommandInfo::isTicked, 0) << c.name;
        client.perform (juce::ApplicationCommandTarget::InvocationInfo (c.id));
    }

    EXPECT_FALSE (client.perform (juce::ApplicationCommandTarget::InvocationInfo (0x12345)));
    EXPECT_EQ (cmn::AppBase::getRepaintDisplay(), 0);

    // At the first start (no shut-down recorded yet) the frame fills the display under the mouse.
    ASSERT_NE (frame(), nullptr);
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (juce::Desktop::getMousePosition());
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (frame()->getBounds(), pvl::SarnFrameWindow::getFirstStartBounds (display->userArea));

    // The frame leaves dropped files to its content.
    EXPECT_FALSE (frame()->isInterestedInFileDrag ({ "/tmp/a.song" }));
    EXPECT_EQ (frame()->getContentComponent(), &client);
}

TEST_F (MainWindowRun, UnderTheSettingsViewThereIsNoMenuBarNorShortcutAndASongOpensBehindIt)
{
    writeMainSettings (true, true);
    auto& client = start();
    auto* app = SarnGlobal::getInstance();
    app->getCommandManager().getKeyMappings()->addKeyPress (SarnClientWnd::repaintDisplayCommandId, testKey);

    ASSERT_TRUE (runMessageLoopUntil ([] { return frame()->getMenuBarComponent() != nullptr; }));
    auto firstDocument = client.getCurrentDocumentSlot();
    auto& vorn = app->getVornHost()->getDeviceManager();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return vorn.isActive(); }));    // turned on with the first song

    // A shortcut acts while the editor shows.
    client.getCurrentView()->grabKeyboardFocus();
    pressKey (client, testKey);
    ASSERT_TRUE (runMessageLoopUntil ([] { return cmn::AppBase::getRepaintDisplay() == 1; }));

    app->showLobbyPageAsync (pvl::SarnLobbyView::shortcutKeysSheetId, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::settingsView; }));
    EXPECT_EQ (frame()->getMenuBarComponent(), nullptr);
    EXPECT_FALSE (vorn.isActive());

    client.getCurrentView()->grabKeyboardFocus();
    pressKey (client, testKey);
    runMessageLoopFor (200);
    EXPECT_EQ (cmn::AppBase::getRepaintDisplay(), 1);

    // A new song lands behind the settings view, which then slides away.
    EXPECT_TRUE (app->createNewSong().isEmpty());
    auto pending = client.getPendingView();

    if (pending != nullptr)
    {
        EXPECT_LT (client.getIndexOfChildComponent (pending.get()), client.getIndexOfChildComponent (client.getLobbyView().get()));
    }

    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::editorView; }));
    EXPECT_NE (client.getCurrentDocumentSlot(), firstDocument);
    EXPECT_EQ (client.getLobbyView(), nullptr);
    EXPECT_TRUE (vorn.isActive());
    ASSERT_TRUE (runMessageLoopUntil ([] { return frame()->getMenuBarComponent() != nullptr; }));

    client.getCurrentView()->grabKeyboardFocus();
    pressKey (client, testKey);
    ASSERT_TRUE (runMessageLoopUntil ([] { return cmn::AppBase::getRepaintDisplay() == 0; }));
}

TEST_F (MainWindowRun, AKeyChangedOnTheShortcutPageSurvivesARestart)
{
    writeMainSettings (true, true);
    {
        auto& client = start();
        auto* keys = SarnGlobal::getInstance()->getCommandManager().getKeyMappings();
        EXPECT_FALSE (keys->containsMapping (SarnClientWnd::repaintDisplayCommandId, testKey));

        client.showLobbyPageAsync (pvl::SarnLobbyView::shortcutKeysSheetId, 0);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::settingsView; }));
        keys->addKeyPress (SarnClientWnd::repaintDisplayCommandId, testKey);
        client.closeLobbyView();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::editorView; }));
        EXPECT_TRUE (mainSettingsFile().loadFileAsString().contains ("sortcuts"));
        stop();
    }

    start();
    auto* keys = SarnGlobal::getInstance()->getCommandManager().getKeyMappings();
    EXPECT_TRUE (keys->containsMapping (SarnClientWnd::repaintDisplayCommandId, testKey));
}

TEST_F (MainWindowRun, TheFirstSongAsksAboutTheAudioDeviceOnceAndOkOpensTheDeviceOptions)
{
    struct Case { bool deviceSelected, quickStartOff; bool asked; };

    for (auto c : { Case { false, true, true }, Case { true, true, false } })
    {
        settingsFolder().getParentDirectory().deleteRecursively();
        writeMainSettings (c.deviceSelected, c.quickStartOff);
        auto& client = start();
        auto& modal = *juce::ModalComponentManager::getInstance();

        const bool asked = runMessageLoopUntil ([&] { return modal.getNumModalComponents() > 0; }, c.asked ? 30000 : 1000);
        EXPECT_EQ (asked, c.asked);
        EXPECT_EQ (client.getPendingOpenFlags(), 0);

        if (asked)
        {
            auto* box = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (0));
            ASSERT_NE (box, nullptr);
            box->exitModalState (1);
            ASSERT_TRUE (runMessageLoopUntil ([] { return SarnGlobal::getInstance()->getSettings()->getBoolValue (SarnClientWnd::deviceSelectedKey); }));
        }

        stop();
    }
}

TEST_F (MainWindowRun, TheDeferredUpdateReachesTheEditorsListenersOnlyWhileTheDocumentLives)
{
    writeMainSettings (true, true);
    start();

    struct UpdateRecorder : pvl::EventListener
    {
        void onEvent (pvl::EventBase& event) override
        {
            if (auto* update = dynamic_cast<pvl::UpdateEvent*> (&event))
                kinds.add (update->getKind());
        }

        juce::Array<int> kinds;
    };

    auto factory = SarnGlobal::getDocumentFactory();
    ASSERT_NE (factory, nullptr);
    UpdateRecorder kept, dropped;

    auto document = factory->newDocument (0);
    auto gone = factory->newDocument (0);
    ASSERT_TRUE (document != nullptr && gone != nullptr);
    document->getEventManager().addListener (pvl::EventBase::updateType, &kept);
    gone->getEventManager().addListener (pvl::EventBase::updateType, &dropped);

    document->postDeferredUpdate();
    gone->postDeferredUpdate();
    EXPECT_TRUE (kept.kinds.isEmpty());        // nothing until the message thread runs it
    gone.reset();

    ASSERT_TRUE (runMessageLoopUntil ([&] { return kept.kinds.contains (20); }));
    EXPECT_TRUE (dropped.kinds.isEmpty());
    document->getEventManager().removeListener (pvl::EventBase::updateType, &kept);
}

//==============================================================================
namespace main_window_test
{
    /** Every command id the menus name, registered with a command manager of the test's own. */
    struct AllMenuCommands : juce::ApplicationCommandTarget
    {
        AllMenuCommands()
        {
            const std::pair<int, int> ranges[] = {
                { 0x30000, 0x3000A }, { 0x31000, 0x3100C }, { 0x31100, 0x31107 }, { 0x32001, 0x32026 },
                { 0x33000, 0x33008 }, { 0x35000, 0x35007 }, { 0x36000, 0x3600F }, { 0x37000, 0x3700A },
                { 0x38000, 0x3801F }, { 0x39002, 0x3901B }, { 0x3A000, 0x3A015 }, { 0x3B200, 0x3B204 },
                { 0x3C000, 0x3C002 }, { 0x3D000, 0x3D02C } };

            for (auto r : ranges)
                for (int id = r.first; id <= r.second; ++id)
                    ids.add (id);

            commands.registerAllCommandsForTarget (this);
        }

        juce::ApplicationCommandTarget* getNextCommandTarget() override             { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& c) override              { c.addArray (ids); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo (juce::String::toHexString (id), {}, "Test", 0);
        }
        bool perform (const InvocationInfo&) override                               { return false; }

        juce::Array<juce::CommandID> ids;
        juce::ApplicationCommandManager commands;
    };

    /** A menu as text: command ids in hex, plain items as "#id", rules as "-", sub-menus in brackets. */
    juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();

            if (item.isSeparator)
                parts.add ("-");
            else if (item.subMenu != nullptr)
                parts.add (item.text + "[" + describe (*item.subMenu) + "]");
            else if (item.commandManager != nullptr)
                parts.add (juce::String::toHexString (item.itemID));
            else
                parts.add ("#" + juce::String (item.itemID) + (item.isTicked ? "*" : ""));
        }

        return parts.joinIntoString (" ");
    }
}

TEST_F (MainWindowRun, TheMenuBarFollowsTheFirstModeBitAndTheMenusTheirTables)
{
    writeMainSettings (true, true);
    auto& client = start();
    auto document = client.getCurrentDocumentSlot();
    ASSERT_NE (document, nullptr);
    auto& actions = document->getActionManager();
    const int savedMask = actions.getMask();

    struct Case { int mask; bool open; const char* bar; };
    const Case cases[] = {
        { 0x2000,          true,  "File Edit View Track Measure Beat Note Label Transport Options Tools Help" },
        { 0x2000 | 0x4000, true,  "File Edit View Track Measure Beat Note Label Transport Options Tools Help" },
        { 0x4000,          true,  "File Edit View Track Label Transport Options Tools Help" },
        { 0x8000 | 0x10000, true, "File Edit View Track Label Transport Options Tools Help" },
        { 0x10000,         true,  "File Edit View Transport Options Tools Help" },
        { 0x1000,          true,  "File View Options Help" },
        { 0x2000,          false, "File View Options Help" },
        { 0x10000,         false, "File View Options Help" },
    };

    for (auto& c : cases)
    {
        actions.setMask (c.mask);
        EXPECT_EQ (pvl::PopupMenus::getMenuBarNames (actions, c.open).joinIntoString (" "), c.bar) << c.mask;
    }

    AllMenuCommands all;
    auto menu = [&] (const char* title, int mask, bool withDocument)
    {
        actions.setMask (mask);
        return describe (pvl::PopupMenus::getMenuForName (withDocument ? document.get() : nullptr, all.commands, actions, title));
    };

    struct MenuCase { const char* title; int mask; bool withDocument; const char* expected; };
    const MenuCase menus[] = {
        { "File", 0x1000, false, "30000 30004 Recent songs[] - 3000a" },
        { "File", 0x2000, true,  "30000 30004 Recent songs[] 30005 30006 30008 - 30007 - 30009 - 3000a" },
        { "Edit", 0x2000, true,  "31006 31007 - 31000 31001 31002 31003 31004 31005 - 31009 3100a - 3100c" },
        { "Edit", 0x4000, true,  "31006 31007 - 31009 3100a - 3100c" },
        { "Edit", 0x2000, false, "" },
        { "View", 0x1000, false, "Window[] -" },
        { "View", 0x8000, true,  "3201f 32022 32021 - 32026 - 3200a 3200b - 3200d 3200e 32024 32023 - Window[32018 32019 3201b] -" },
        { "View", 0x2000, true,  "3201f 32022 32021 - 32026 - 3200a 3200b - 3200d 3200e 32024 32023 - "
                                 "Window[32010 - 32011 32012 32013 - 32015 32014 32016 32018 32019 3201b] -" },
        { "View", 0x4000, true,  "3201f 32022 32021 - 32026 - 3200a 3200b - 3200d 3200e 32024 32023 - Window[3201c 32019 3201b] -" },
        { "View", 0x10000, true, "3201f 32022 32021 - 32026 - 3200a 3200b - 3200d 3200e 32024 32023 - Window[3201c 32018 32019 3201b] -" },
        { "Measure", 0x2000, true, "37000 37001 37002 - 37003 37006 37005 37004 37007 - 37008 37009 3700a" },
        { "Beat", 0x2000, true,  "38000 38001 38002 - 38003 38004 3801a 3801b - Duration[38005 - 38006 38007 38008 38009 3800a 3800b 3800c] "
                                 "Dynamic[38011 - 38012 38013 38014 38015 38016 38017 38018 38019] 3800d 3800e 38010 - 3801c 3801d 3801e 3801f" },
        { "Note", 0x2000, true,  "39002 - 3800f 3901a 3901b - 39019 39018 - 3a000 3a001 3a002 3a003 3a004 3a005 3a006 3a007 3a008 3a009 "
                                 "3a00a 3a00b 3a00c - 3a00d 3a00e 3a00f 3a010 3a011 3a012 - 3a013 3a014 3a015" },
        { "Label", 0x2000, true, "35000 35001 35002 - 35004 35005 35006 35007" },
        { "Transport", 0x2000, true, "33000 33001 - 33004 33002 33003 33005 - 33008 - 3d023 33007 - 3b203 3b204 3b200" },
        { "Options", 0x1000, false, "31105 31101 31107 31102 31104" },
        { "Options", 0x2000, true, "31105 31101 31107 31102 31104 - 31106" },
        { "Tools", 0x2000, true, "3d02c 3c002 - 3c000 3c001" },
        { "Tools", 0x8000, true, "3d02c 3c002 - 3c000" },
        { "Help", 0x1000, false, "3d001 3d002 3d003 - 3d004" },
        { "Nothing", 0x2000, true, "" },
    };

    for (auto& m : menus)
        EXPECT_EQ (menu (m.title, m.mask, m.withDocument), m.expected) << m.title << " " << m.mask << " " << m.withDocument;

    // Recent songs: the files that exist, numbered by their place in the list.
    const auto folder = pvl::test::makeTempFolder ("recent");
    const auto first = folder.getChildFile ("first.song"), missing = folder.getChildFile ("missing.song"),
               third = folder.getChildFile ("third.song");
    ASSERT_TRUE (first.replaceWithText ("x") && third.replaceWithText ("x"));
    auto& recent = SarnGlobal::getInstance()->getAppSettings()->getRecentDocuments();
    recent.clear();

    for (auto& f : { third, missing, first })
        recent.addFile (f);

    EXPECT_EQ (menu ("File", 0x1000, false), "30000 30004 Recent songs[#100 #102] - 3000a");

    actions.setMask (savedMask);
}

TEST_F (MainWindowRun, TrackAndMarkerItemsCountFromTheirFirstIdAndTheContextMenusActOnlyInRange)
{
    writeMainSettings (true, true);
    auto& client = start();
    auto document = client.getCurrentDocumentSlot();
    ASSERT_NE (document, nullptr);
    auto& song = *document->getSong();
    auto& factory = document->getSongFactory();

    while (song.countScoreTracks() < 120)
    {
        auto track = factory.createScoreTrack();
        track->setName ("T" + juce::String (song.countScoreTracks() + 1));
        song.insertTrack (track, song.countScoreTracks());
    }

    AllMenuCommands all;
    juce::PopupMenu trackMenu;
    pvl::PopupMenus::fillTrackMenu (document.get(), all.commands, trackMenu, 0x2000);

    juce::Array<int> trackItems;
    for (juce::PopupMenu::MenuItemIterator it (trackMenu); it.next();)
        if (it.getItem().commandManager == nullptr && ! it.getItem().isSeparator)
            trackItems.add (it.getItem().itemID);

    ASSERT_EQ (trackItems.size(), 120);
    EXPECT_EQ (trackItems.getFirst(), 400);
    EXPECT_EQ (trackItems.getLast(), 519);
    EXPECT_TRUE (describe (trackMenu).startsWith ("3d028 3d027 - 3d018 3d010 - 36000 36001 36002 36007 36008 - 36009 3600a 3600f - 36003 36006 36005 36004 - #400* #401 ")) << describe (trackMenu).substring (0, 200);

    struct Choice { int result; bool acted; };
    for (auto c : { Choice { 399, false }, Choice { 400, true }, Choice { 498, true }, Choice { 499, false }, Choice { 519, false } })
        EXPECT_EQ (pvl::PopupMenus::handleTrackChoice (*document, c.result), c.acted) << c.result;

    // No markers: no rule and no marker items.
    juce::PopupMenu plain;
    pvl::PopupMenus::addMarkerItems (*document, plain);
    EXPECT_EQ (plain.getNumItems(), 0);

    auto& headers = song.getMeasureHeaders();
    ASSERT_FALSE (headers.empty());
    auto marker = factory.createMarker();
    marker->setText ("Intro");
    headers.front()->setMarker (marker);

    juce::PopupMenu marked;
    pvl::PopupMenus::addMarkerItems (*document, marked);
    EXPECT_EQ (describe (marked), "#300*");       // a rule never leads a menu
    juce::PopupMenu::MenuItemIterator it (marked);
    it.next();
    EXPECT_EQ (it.getItem().text, "[" + juce::String (headers.front()->getNumber()) + "] Intro");

    for (auto c : { Choice { 299, false }, Choice { 300, true }, Choice { 301, false } })
        EXPECT_EQ (pvl::PopupMenus::handleMarkerChoice (*document, c.result), c.acted) << c.result;

    // The transport popup holds the label menu in a sub-menu; outside the score mode so does the measure popup.
    auto transport = describe (pvl::PopupMenus::createTransportPopup (*document, all.commands));
    EXPECT_EQ (transport, "33004 33002 33003 33005 - Measure Label[35000 35001 35002 - 35004 35005 35006 35007 - #300*] - 33000 33001 33008");
    document->getActionManager().setMask (0x8000);
    EXPECT_EQ (describe (pvl::PopupMenus::createMeasurePopup (*document, all.commands)), transport);
    document->getActionManager().setMask (0x2000);
    EXPECT_EQ (describe (pvl::PopupMenus::createMeasurePopup (*document, all.commands)),
               "37000 37001 37002 - 37003 37006 37005 37004 37007 - 37008 37009 3700a Go to label[#300*]");
}

TEST_F (MainWindowRun, TheFirstSongShowsTheQuickStartWizardWhoseClosingGoesOn)
{
    writeMainSettings (true, false);
    auto& client = start();

    ASSERT_TRUE (runMessageLoopUntil ([] { return cmn::QuickStartWizard::getCurrentWizard() != nullptr; }));
    auto* wizard = cmn::QuickStartWizard::getCurrentWizard();
    EXPECT_TRUE (wizard->pagePanel.getNumChildComponents() > 0);

    wizard->closeButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([] { return cmn::QuickStartWizard::getCurrentWizard() == nullptr; }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return client.getPendingOpenFlags() == 0; }));
    stop();
}
