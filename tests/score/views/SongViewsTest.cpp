#include "SongViewsTestSupport.h"
#include "editor/FretBoardEditor.h"
#include "editor/MatrixEditor.h"
#include "editor/MixerEditor.h"
#include "editor/PianoEditor.h"
#include "editor/SarnsetEditor.h"
#include "editor/TimelineEditor.h"
#include "commands/framework/UpdateEvent.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/layout/SongManager.h"
#include "score/views/EditorView.h"
#include "score/views/PlayerView.h"
#include "score/views/PropertiesPanel.h"
#include "score/views/PvlWelcomeView.h"
#include "score/views/ScoreView.h"
#include "score/views/SongDocEditor.h"
#include "score/views/TracksPanel.h"
#include "score/views/TransportPanel.h"
#include "score/views/UtilitesPanel.h"
#include "support/TestHelpers.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/UiTestSupport.h"

using namespace pvl;
using namespace pvl::test;

namespace
{
    /** A view made and activated the way the song editor does it. */
    template <typename View>
    std::shared_ptr<View> makeActiveView (const std::shared_ptr<SongDoc>& doc, int width = 1600, int height = 900)
    {
        auto view = std::make_shared<View> (doc);
        view->setSize (width, height);
        view->activate();
        return view;
    }
}

using SongViews = SongViewsTest;

TEST_F (SongViews, UtilitiesTabsRunFromMixerToPluginHostByViewType)
{
    auto doc = makeDocument();

    {
        auto view = makeActiveView<EditorView> (doc);
        auto* panel = view->getUtilitiesPanel();
        ASSERT_NE (panel, nullptr);

        const std::vector<std::pair<int, juce::Component*>> expected
        {
            { UtilitesPanel::mixerPage, doc->getMixerEditor().get() },
            { UtilitesPanel::fretBoardPage, doc->getFretBoardEditor().get() },
            { UtilitesPanel::pianoPage, doc->getPianoEditor().get() },
            { UtilitesPanel::measureMatrixPage, doc->getMatrixEditor().get() },
            { UtilitesPanel::timelinePage, doc->getTimelineEditor().get() },
            { UtilitesPanel::plgHostPage, doc->getSarnsetEditor().get() }
        };

        ASSERT_EQ (panel->getPages().getNumTabs(), 6);

        for (int tab = 0; tab < 6; ++tab)
        {
            SCOPED_TRACE (tab);
            EXPECT_EQ (UtilitesPanel::getPageTab (expected[(size_t) tab].first), tab);
            EXPECT_EQ (panel->getPages().getTabContentComponent (tab), expected[(size_t) tab].second);
            EXPECT_EQ (panel->getPages().getTabNames()[tab],
                       doc->getActionManager().getActionName (std::vector<int> { 0x3201b, 0x32015, 0x32014, 0x32016, 0x32018, 0x32019 }[(size_t) tab]));
        }

        EXPECT_EQ (UtilitesPanel::getPageTab (UtilitesPanel::scoreWindowPage), -1);
        view->deactivate();
    }

    auto viewer = makeActiveView<ScoreView> (doc);
    ASSERT_NE (viewer->getUtilitiesPanel(), nullptr);
    EXPECT_EQ (viewer->getUtilitiesPanel()->getPages().getNumTabs(), 3);
    EXPECT_EQ (UtilitesPanel::getPageTab (UtilitesPanel::mixerPage), 0);
    EXPECT_EQ (UtilitesPanel::getPageTab (UtilitesPanel::timelinePage), 1);
    EXPECT_EQ (UtilitesPanel::getPageTab (UtilitesPanel::plgHostPage), 2);

    for (auto kind : { UtilitesPanel::fretBoardPage, UtilitesPanel::pianoPage, UtilitesPanel::measureMatrixPage,
                       UtilitesPanel::scoreWindowPage })
        EXPECT_EQ (UtilitesPanel::getPageTab (kind), -1) << kind;

    // The viewer has no tracks or properties panel; its settings keys start with "live.".
    EXPECT_EQ (viewer->getTracksPanel(), nullptr);
    EXPECT_EQ (viewer->getPropertiesPanel(), nullptr);
    EXPECT_EQ (viewer->getUtilitiesPanel()->getSettingsKey(), "live.Utilites");
}

TEST_F (SongViews, ThePropertiesPanelStartsCollapsedBelow1400PixelsAndExpandedFrom1400)
{
    struct Case { int windowWidth, windowHeight, state; };

    const Case cases[] =
    {
        { 1300, 1000, cmn::BaseDockingPanel::collapsed },
        { 1399, 1000, cmn::BaseDockingPanel::collapsed },
        { 1400, 1000, cmn::BaseDockingPanel::expanded },
        { 1920, 0,    cmn::BaseDockingPanel::collapsed },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.windowWidth);
        host.window = { 0, 0, c.windowWidth, c.windowHeight };
        auto doc = makeDocument();
        auto view = makeActiveView<EditorView> (doc);

        ASSERT_NE (view->getPropertiesPanel(), nullptr);
        EXPECT_EQ (view->getPropertiesPanel()->getPanelState(), c.state);
        EXPECT_EQ (view->getPropertiesPanel()->getSettingsKey(), "editor_Properties");
        EXPECT_EQ (view->getPropertiesPanel()->getPages().getTabContentComponent (0), (juce::Component*) doc->getMeasureEditor().get());
        view->deactivate();
    }
}

TEST_F (SongViews, TheUtilitiesPanelLeavesTheTransportTwiceItsHeightPlusTen)
{
    auto doc = makeDocument();
    auto view = makeActiveView<EditorView> (doc, 1200, 800);
    auto* utilities = view->getUtilitiesPanel();
    auto* transport = view->getTransportPanel();
    ASSERT_EQ (utilities->getPanelState(), cmn::BaseDockingPanel::expanded);

    transport->setSize (1200, 40);
    utilities->setSize (1200, 1000);
    view->resized();

    EXPECT_EQ (utilities->getHeight(), 710);
    EXPECT_EQ (utilities->getBottom(), 800);
    EXPECT_EQ (transport->getHeight(), 40);
    EXPECT_EQ (transport->getBottom(), utilities->getY());

    // A low utilities panel keeps its own height; the tablature takes what the panels leave.
    utilities->setSize (1200, 200);
    view->resized();
    EXPECT_EQ (utilities->getHeight(), 200);
    EXPECT_EQ (view->getContent()->getBottom(), transport->getY());
    EXPECT_EQ (view->getContent()->getX(), view->getTracksPanel()->getRight());
}

//==============================================================================
TEST_F (SongViews, ASongFileDropIsAcceptedByItsExactExtensionOnly)
{
    auto doc = makeDocument();
    auto view = makeActiveView<EditorView> (doc);

    struct Case { const char* path; bool accepted; };

    const Case cases[] =
    {
        { "/songs/a.song", true },
        { "/songs/a.SONG", false },
        { "/songs/a.Song", false },
        { "/songs/a..song", true },
        { "/songs/v1.song/readme", false },     // the last dot is before the last separator
        { "C:\\v1.song\\readme", false },
        { "/songs/a.txt", false },
        { "/songs/song", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (view->isInterestedInFileDrag (juce::StringArray (c.path)), c.accepted) << c.path;

    // Only the first file counts.
    EXPECT_FALSE (view->isInterestedInFileDrag (juce::StringArray ("/songs/a.txt", "/songs/b.song")));
    EXPECT_TRUE (view->isInterestedInFileDrag (juce::StringArray ("/songs/b.song", "/songs/a.txt")));
}

TEST_F (SongViews, AWavDropIsAcceptedOnlyInTheEditorViewWhileNothingPlays)
{
    auto doc = makeDocument();
    const auto wav = makeWavFile ("take.wav").getFullPathName();
    auto editorView = makeActiveView<EditorView> (doc);
    auto viewer = makeActiveView<ScoreView> (doc);

    struct Case { int viewMode; bool playing, accepted; };

    const Case cases[] =
    {
        { 2, false, true },
        { 2, true,  false },
        { 5, false, false },
        { 4, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.viewMode) + (c.playing ? " playing" : ""));
        host.forcedViewMode = c.viewMode;
        doc->playing = c.playing;
        auto& view = c.viewMode == 2 ? (BaseSongView&) *editorView : (BaseSongView&) *viewer;
        EXPECT_EQ (view.isInterestedInFileDrag (juce::StringArray (wav)), c.accepted);
    }

    // An accepted WAV becomes a backing track on a later turn of the message loop.
    host.forcedViewMode = 2;
    doc->playing = false;
    PostedCommands posted (*doc);
    editorView->filesDropped (juce::StringArray (wav), 10, 10);
    EXPECT_TRUE (posted.ids.empty());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! posted.ids.empty(); }));
    EXPECT_EQ (posted.ids.front(), 0x3d012);
    EXPECT_TRUE (host.opened.isEmpty());
}

TEST_F (SongViews, ADroppedSongOpensByItsExactPathOnlyTheFirstOfSeveral)
{
    auto doc = makeDocument();
    auto view = makeActiveView<EditorView> (doc);

    const juce::String quoted ("/songs/my \"best\" -o x.song");
    view->filesDropped (juce::StringArray (quoted, "/songs/second.song"), 5, 5);
    view->filesDropped (juce::StringArray ("/songs/a b\" \"/etc/passwd.song"), 5, 5);

    EXPECT_EQ (host.opened, juce::StringArray (quoted, "/songs/a b\" \"/etc/passwd.song"));
    EXPECT_FALSE (view->isDragHighlighted());
}

TEST_F (SongViews, TheDragFrameShowsWhileAnAcceptedDragIsOver)
{
    auto doc = makeDocument();
    auto view = makeActiveView<EditorView> (doc, 300, 200);

    view->fileDragEnter (juce::StringArray ("/a.song"), 1, 1);
    EXPECT_TRUE (view->isDragHighlighted());
    const auto framed = ui::renderComponent (*view, juce::Colours::black);
    EXPECT_EQ (framed.getPixelAt (1, 100), cmn::getAppLookAndFeel().accentColour);

    view->fileDragExit (juce::StringArray ("/a.song"));
    EXPECT_FALSE (view->isDragHighlighted());
}

//==============================================================================
TEST_F (SongViews, AHiddenViewResyncsOnceWhenShownAgain)
{
    auto doc = makeDocument();
    auto view = makeActiveView<EditorView> (doc);

    juce::ChangeBroadcaster instruments;
    view->setVisible (false);
    view->changeListenerCallback (&instruments);
    view->changeListenerCallback (&instruments);

    struct UpdateCounter : EventListener
    {
        void onEvent (EventBase& e) override
        {
            if (auto* u = dynamic_cast<UpdateEvent*> (&e))
                if (u->getKind() == BaseSongView::tracksRefreshUpdateKind)
                    ++count;
        }

        int count = 0;
    } counter;

    auto& bus = doc->getActionManager().getEventManager();
    bus.addListener (EventBase::updateType, &counter);
    view->setVisible (true);
    runMessageLoopFor (50);
    view->setVisible (true);
    runMessageLoopFor (50);
    bus.removeListener (EventBase::updateType, &counter);

    EXPECT_EQ (counter.count, 1);
}

TEST_F (SongViews, TheScoreWindowCommandOfAPlayerViewIsPostedOnce)
{
    auto doc = makeDocument();
    auto viewer = makeActiveView<ScoreView> (doc);

    juce::Array<juce::CommandID> commands;
    viewer->getAllCommands (commands);
    EXPECT_EQ (commands.getLast(), PlayerView::toggleScoreWindowCommand);

    PostedCommands posted (*doc);
    juce::ApplicationCommandTarget::InvocationInfo info (PlayerView::toggleScoreWindowCommand);
    EXPECT_TRUE (viewer->perform (info));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! posted.ids.empty(); }));
    runMessageLoopFor (20);
    EXPECT_EQ (posted.ids, std::vector<int> ({ PlayerView::toggleScoreWindowCommand }));

    // A view without a document performs nothing.
    ScoreView empty ({});
    EXPECT_FALSE (empty.perform (info));
    EXPECT_FALSE (empty.perform (juce::ApplicationCommandTarget::InvocationInfo (0x33000)));
}

TEST_F (SongViews, TracksPanelTabsRunTheirCommandsThroughTheApplication)
{
    auto doc = makeDocument();
    auto view = makeActiveView<EditorView> (doc);
    auto* panel = view->getTracksPanel();
    ASSERT_NE (panel, nullptr);

    auto& bar = panel->getPages().getBar();
    ASSERT_EQ (bar.getNumTabs(), 4);
    EXPECT_EQ (panel->getPages().getTabContentComponent (0), (juce::Component*) doc->getTracksEditor().get());

    const int commands[] = { 0x3d027, 0x3d028, 0x36000 };

    for (int i = 1; i <= 3; ++i)
    {
        auto* button = dynamic_cast<TracksPanel::TracksPanelButton*> (bar.getTabButton (i));
        ASSERT_NE (button, nullptr) << i;
        EXPECT_EQ (button->getCommandId(), commands[i - 1]);
        EXPECT_EQ (button->isEnabled(), doc->getActionManager().isActionEnabled (commands[i - 1]));
    }

    auto* add = dynamic_cast<TracksPanel::TracksPanelButton*> (bar.getTabButton (3));
    add->setEnabled (true);
    add->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! host.invoked.empty(); }));
    EXPECT_EQ (host.invoked.front(), 0x36000);
}

TEST_F (SongViews, TheWelcomeViewPaintsTheWindowBackground)
{
    for (auto dark : { false, true })
    {
        ui::useTheme (dark);
        PvlWelcomeView welcome;
        welcome.setSize (64, 48);
        EXPECT_TRUE (welcome.isOpaque());
        const auto picture = ui::renderComponent (welcome, juce::Colours::magenta);
        const auto background = cmn::getAppLookAndFeel().windowBackgroundColour;

        for (auto [x, y] : { std::pair { 0, 0 }, { 63, 47 }, { 32, 24 } })
            EXPECT_EQ (picture.getPixelAt (x, y), background) << x << "," << y;
    }

    ui::useTheme (false);
}

TEST_F (SongViews, LayoutFlagsActOnlyWithBit0Or1)
{
    auto doc = makeDocument();
    auto view = makeActiveView<EditorView> (doc, 1600, 1000);
    auto* utilities = view->getUtilitiesPanel();
    utilities->setSize (1600, 200);
    view->resized();
    doc->setChanged (false);

    view->applyLayoutFlags (0x8);
    EXPECT_FALSE (doc->isChanged());
    EXPECT_EQ (utilities->getHeight(), 200);

    // Bit 0 with bit 3: the song counts as changed and the utilities panel takes 360 pixels.
    view->applyLayoutFlags (0x9);
    EXPECT_TRUE (doc->isChanged());
    EXPECT_EQ (utilities->getHeight(), 360);

    // Bit 1: standard notation off and the properties panel collapsed.
    ASSERT_EQ (view->getPropertiesPanel()->getPanelState(), cmn::BaseDockingPanel::expanded);
    view->applyLayoutFlags (0x2);
    EXPECT_EQ (doc->getViewStyleFlags() & 0x4, 0);
    EXPECT_EQ (view->getPropertiesPanel()->getPanelState(), cmn::BaseDockingPanel::collapsed);
}

TEST_F (SongViews, EscapeClearsAMeasureSelectionAndIsOtherwiseLeftToOthers)
{
    auto doc = makeDocument();
    auto view = makeActiveView<EditorView> (doc);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);

    EXPECT_FALSE (view->keyPressed (escape));

    // A song of two measures on one track, all selected.
    auto& manager = *doc->getSongManager();
    auto song = manager.getFactory()->createSong();
    manager.appendMeasure (song.get());
    manager.appendMeasure (song.get());
    manager.insertTrack (song.get(), manager.createScoreTrack (song.get(), 25), -1);
    doc->setSong (song);
    doc->selectAll();
    ASSERT_FALSE (doc->getSelection().empty());

    EXPECT_TRUE (view->keyPressed (escape));
    EXPECT_TRUE (doc->getSelection().empty());
    EXPECT_FALSE (view->keyPressed (juce::KeyPress ('a')));
}

TEST_F (SongViews, CommandsPostTheirOwnContextsAndTheViewerServesNoEditing)
{
    auto doc = makeDocument();
    auto editorView = makeActiveView<EditorView> (doc);
    auto viewer = makeActiveView<ScoreView> (doc);

    struct Case { int invoked, posted; bool inViewer; };

    const Case cases[] =
    {
        { 0x3200b, 0x3200b, true },     // show tablature, a song-view command
        { 0x34003, 0x34003, true },     // next beat
        { 0x3d027, 0x3d027, true },     // collapse all tracks
        { 0x38008, 0x38005, false },    // a quarter: a context of the duration command
        { 0x38014, 0x38011, false },    // piano: a context of the dynamic command
        { 0x39005, 0x39005, false },    // fret digit 2
        { 0x39010, 0x39010, false },    // fret digit 3 from the numeric pad
        { 0x3a003, 0x3a003, false },    // staccato
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.invoked));

        for (auto* view : { (BaseSongView*) editorView.get(), (BaseSongView*) viewer.get() })
        {
            const bool served = view == editorView.get() || c.inViewer;
            PostedCommands posted (*doc);
            EXPECT_EQ (view->perform (juce::ApplicationCommandTarget::InvocationInfo (c.invoked)), served);
            runMessageLoopFor (10);

            if (served)
                EXPECT_EQ (posted.ids, std::vector<int> ({ c.posted }));
            else
                EXPECT_TRUE (posted.ids.empty());
        }
    }

    EXPECT_FALSE (editorView->perform (juce::ApplicationCommandTarget::InvocationInfo (0x12345)));
}
