// The current song's players on the audio device: attached while it is shown, handed over when
// another song is shown, off while the settings view covers the song; plug-in set files opened
// from outside; the look-and-feel reaching panels the window hierarchy does not.
#include "MainWindowRun.h"

#include "app/shell/services/SarnLobbyView.h"
#include "commands/framework/ActionManager.h"
#include "editor/EditorBase.h"
#include "editor/SarnsetEditor.h"
#include "score/doc/PlgHostProcessor.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "score/doc/VornProcessor.h"
#include "score/model/Song.h"
#include "score/model/VornPluginInstance.h"

using namespace main_window_test;

namespace
{
    struct PlayerState
    {
        bool hostAttached, vornAttached, vornEnabled;
        const juce::AudioPlayHead* playHead;

        bool operator== (const PlayerState& other) const
        {
            return hostAttached == other.hostAttached && vornAttached == other.vornAttached
                && vornEnabled == other.vornEnabled && playHead == other.playHead;
        }
    };

    void PrintTo (const PlayerState& s, std::ostream* os)
    {
        *os << "{host " << s.hostAttached << ", vorn " << s.vornAttached << ", enabled " << s.vornEnabled
            << ", play head " << s.playHead << "}";
    }

    PlayerState playersOf (pvl::SongDoc& doc)
    {
        auto host = doc.getPlgHostProcessor();
        auto vorn = doc.getVornProcessor();
        EXPECT_NE (host, nullptr);
        EXPECT_NE (vorn, nullptr);

        if (host == nullptr || vorn == nullptr)
            return {};

        return { host->isAttachedToAudioDevice(), vorn->isAttachedToAudioDevice(), vorn->isEnabled(), vorn->getPlayHead() };
    }

    /** Counts the look-and-feel changes that reach the panel it is put on. */
    struct LookAndFeelProbe : juce::Component
    {
        void lookAndFeelChanged() override  { ++changes; }
        int changes = 0;
    };
}

TEST_F (MainWindowRun, TheShownSongOwnsThePlayersAndTheSettingsViewSuspendsThemUntilItGoes)
{
    writeMainSettings (true, true);
    auto& client = start();
    auto* app = SarnGlobal::getInstance();
    auto instance = app->getVornHost();
    ASSERT_NE (instance, nullptr);

    auto first = client.getCurrentDocumentSlot();
    ASSERT_NE (first, nullptr);
    const PlayerState playing { true, true, true, &first->getTransport() };
    EXPECT_EQ (playersOf (*first), playing);
    EXPECT_EQ (instance->getPlayHead(), &first->getTransport());

    // Under the settings view the song's players are off; going back restores them.
    client.showLobbyPageAsync (pvl::SarnLobbyView::shortcutKeysSheetId, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::settingsView; }));
    EXPECT_EQ (playersOf (*first), (PlayerState { false, true, false, &first->getTransport() }));

    client.closeLobbyView();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getLobbyView() == nullptr; }));
    EXPECT_EQ (playersOf (*first), playing);

    // A switch the user made off before stays off.
    first->getVornProcessor()->setEnabled (false);
    client.showLobbyPageAsync (pvl::SarnLobbyView::shortcutKeysSheetId, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::settingsView; }));
    client.closeLobbyView();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getLobbyView() == nullptr; }));
    EXPECT_FALSE (first->getVornProcessor()->isEnabled());
    first->getVornProcessor()->setEnabled (true);

    // A new song opened under the settings view takes the device over; the old song's players
    // stay off when the view goes.
    client.showLobbyPageAsync (pvl::SarnLobbyView::shortcutKeysSheetId, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::settingsView; }));
    EXPECT_TRUE (app->createNewSong().isEmpty());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::editorView
                                                   && client.getLobbyView() == nullptr; }));
    auto second = client.getCurrentDocumentSlot();
    ASSERT_NE (second, first);
    EXPECT_EQ (playersOf (*first), (PlayerState { false, false, false, nullptr }));
    EXPECT_EQ (playersOf (*second), (PlayerState { true, true, true, &second->getTransport() }));
    EXPECT_EQ (instance->getPlayHead(), &second->getTransport());

    // Showing the shown song again keeps its players where they are.
    EXPECT_TRUE (client.showDocument (second, 0));
    runMessageLoopFor (100);
    EXPECT_EQ (playersOf (*second), (PlayerState { true, true, true, &second->getTransport() }));

    // A processor that goes takes its play head from the instance, and only its own.
    {
        pvl::VornProcessor other (*first);
        other.setPlayHead (&first->getTransport());
    }
    EXPECT_EQ (instance->getPlayHead(), nullptr);
    {
        pvl::VornProcessor other (*first);
        second->getVornProcessor()->setPlayHead (&second->getTransport());
    }
    EXPECT_EQ (instance->getPlayHead(), &second->getTransport());
}

TEST_F (MainWindowRun, APluginSetFileFromOutsideReplacesTheSongsSetsUndoablyAndAnUnreadableOneIsReported)
{
    writeMainSettings (true, true);
    auto& client = start();
    auto* app = SarnGlobal::getInstance();
    auto doc = client.getCurrentDocumentSlot();
    ASSERT_NE (doc, nullptr);

    juce::String before;
    doc->getSong()->pluginSetListToXml (before);
    const auto setsBefore = doc->getSong()->getPluginSets().size();

    const juce::TemporaryFile temporary (".qnplgs");
    const auto file = temporary.getFile();
    const juce::String list ("<sarnset_list><sarnset/><sarnset/><sarnset/></sarnset_list>");
    juce::MemoryBlock bytes (list.toRawUTF8(), list.getNumBytesAsUTF8());
    bytes.append ("\0trailing", 9);     // a saved file ends its text with a zero byte
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    EXPECT_FALSE (app->openFile (frame(), file.getFullPathName(), 0));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return doc->getSong()->getPluginSets().size() == 3; }));
    EXPECT_TRUE (doc->isModified());

    auto editor = doc->getSarnsetEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getRecentFiles().getFile (0), file);
    EXPECT_EQ (doc->getMainSettings()->getValue (pvl::SarnsetEditor::recentFilesKey), file.getFullPathName());

    doc->getActionManager().postUndo();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return doc->getSong()->getPluginSets().size() == setsBefore; }));
    juce::String after;
    doc->getSong()->pluginSetListToXml (after);
    EXPECT_EQ (after, before);

    // An empty file: a box says so; the song and the recent list stay.
    const juce::TemporaryFile empty (".qnplgs");
    ASSERT_TRUE (empty.getFile().create());
    EXPECT_FALSE (app->openFile (frame(), empty.getFile().getFullPathName(), 0));

    juce::AlertWindow* box = nullptr;
    ASSERT_TRUE (runMessageLoopUntil ([&]
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if ((box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i))) != nullptr)
                return true;

        return false;
    }));
    EXPECT_EQ (box->getName(), pvl::SarnsetEditor::importErrorTitle);
    EXPECT_EQ (box->getDescription(), juce::String (pvl::SarnsetEditor::importErrorTitle) + ". Failed to read document from the file \""
                                      + empty.getFile().getFullPathName() + "\".");
    box->exitModalState (0);
    runMessageLoopFor (50);

    EXPECT_EQ (doc->getSong()->getPluginSets().size(), setsBefore);
    EXPECT_EQ (editor->getRecentFiles().getNumFiles(), 1);
}

TEST_F (MainWindowRun, ALookAndFeelChangeReachesTheSongsPanelsOutsideTheWindow)
{
    writeMainSettings (true, true);
    auto& client = start();
    auto doc = client.getCurrentDocumentSlot();
    ASSERT_NE (doc, nullptr);
    ASSERT_FALSE (doc->getEditors().empty());

    // One panel taken out of the window. The kit's tabbed pages reach the pages they hold that
    // are not their children; the window adds what a hidden panel misses.
    auto& panel = *doc->getEditors().back();

    if (auto* parent = panel.getParentComponent())
        parent->removeChildComponent (&panel);

    LookAndFeelProbe probe;
    panel.addAndMakeVisible (probe);

    panel.setVisible (true);
    probe.changes = 0;
    client.sendLookAndFeelChange();
    const auto reachedWhenVisible = probe.changes;

    panel.setVisible (false);
    probe.changes = 0;
    client.sendLookAndFeelChange();
    EXPECT_EQ (probe.changes, reachedWhenVisible + 1);

    panel.removeChildComponent (&probe);
}
