#include "UiDriver.h"
#include "UiTestSupport.h"

#include "app/AppBase.h"
#include "support/TestHelpers.h"
#include "ui/ClientWndBase.h"
#include "ui/EditorViewBase.h"
#include "ui/LobbyPageBase.h"
#include "ui/LobbyViewBase.h"
#include "ui/WelcomeViewBase.h"

using namespace pvl::test;
using namespace pvl::test::ui;

namespace client_window_test
{
    /** An app-global object that counts the calls the windows make into it. */
    struct RecordingApp : cmn::AppBase
    {
        int getResourceCount() const override       { return 0; }
        void welcomeViewShown() override            { ++welcomeShown; }
        bool systemRequestedQuit() override         { ++quitRequests; return true; }

        int welcomeShown = 0, quitRequests = 0;
    };

    /** Installs the app-global object for one test. */
    struct AppScope
    {
        AppScope()      { cmn::AppGlobalHook::setInstance (&app); }
        ~AppScope()     { cmn::AppGlobalHook::setInstance (nullptr); }
        RecordingApp app;
    };

    struct Welcome : cmn::WelcomeViewBase {};

    struct Editor : cmn::EditorViewBase
    {
        using cmn::EditorViewBase::EditorViewBase;
        bool canCloseDocument (bool) override           { return mayClose; }
        void setCoveredBySettings (bool c) override     { covered = c; coverCalls.add (c ? "covered" : "uncovered"); }
        void transitionStarted() override               { ++started; }
        void transitionFinished() override              { ++finished; }
        bool mayClose = true, covered = false;
        int started = 0, finished = 0;
        juce::StringArray coverCalls;
    };

    struct Lobby : cmn::LobbyViewBase
    {
        void createSheets (int, cmn::ClientWndBase*) override
        {
            addSheet (new cmn::LobbyPageBase (1, this, "General"));
        }
    };

    struct OtherDoc : cmn::DocBase {};

    /** A client window with the three kinds of view; documents of kind OtherDoc get no editor. */
    struct Client : cmn::ClientWndBase
    {
        explicit Client (bool main = false) : cmn::ClientWndBase (main)  { initialise(); }

        juce::String getUpdateFeedUrl() override                    { return "feed:none"; }
        std::shared_ptr<cmn::LobbyViewBase> createLobbyView() override  { ++lobbiesMade; return std::make_shared<Lobby>(); }
        std::shared_ptr<cmn::ViewBase> createWelcomeView() override { ++welcomesMade; return std::make_shared<Welcome>(); }

        std::shared_ptr<cmn::EditorViewBase> createEditorView (std::shared_ptr<cmn::DocBase> doc) override
        {
            if (std::dynamic_pointer_cast<OtherDoc> (doc) != nullptr)
                return {};

            return std::make_shared<Editor> (doc);
        }

        void currentDocumentChanged (std::shared_ptr<cmn::DocBase> doc) override    { documents.push_back (doc); }
        void currentViewChanged (std::shared_ptr<cmn::ViewBase>) override           { ++viewChanges; }
        void firstEditorShown() override                                            { ++firstEditor; }

        Editor* editor() const      { return dynamic_cast<Editor*> (getEditorView().get()); }
        bool isLobbyCurrent() const { return getLobbyView() != nullptr && getCurrentView() == getLobbyView(); }

        int lobbiesMade = 0, welcomesMade = 0, viewChanges = 0, firstEditor = 0;
        std::vector<std::shared_ptr<cmn::DocBase>> documents;
    };
}

using namespace client_window_test;

//==============================================================================
TEST (ViewBases, AreOpaqueAndAnEditorWithoutDocumentEditsAnEmptyOneOfItsOwn)
{
    Welcome welcome;
    Editor own;
    auto doc = std::make_shared<cmn::DocBase>();
    Editor shared (doc);

    EXPECT_TRUE (welcome.isOpaque());
    EXPECT_TRUE (own.isOpaque());
    ASSERT_NE (own.getDocument(), nullptr);
    EXPECT_FALSE (own.getDocument()->isModified());
    EXPECT_EQ (shared.getDocument(), doc);
    EXPECT_EQ (own.getMenuBarModel(), nullptr);
}

TEST (ViewBases, AWelcomeViewTellsTheAppOnceWhenFirstSeenAndNeverWhileUnseen)
{
    useTheme (false);
    AppScope scope;

    Welcome unseen;
    EXPECT_TRUE (unseen.isTimerRunning());
    EXPECT_EQ (unseen.getTimerInterval(), cmn::WelcomeViewBase::showingPollMs);

    Welcome seen;
    seen.setSize (200, 100);
    TestWindow window (seen, 200, 100);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return scope.app.welcomeShown > 0; }));

    runMessageLoopFor (3 * cmn::WelcomeViewBase::showingPollMs);
    EXPECT_EQ (scope.app.welcomeShown, 1);
    EXPECT_FALSE (seen.isTimerRunning());
    EXPECT_TRUE (seen.hasNotifiedShown());
    EXPECT_TRUE (unseen.isTimerRunning());
    EXPECT_FALSE (unseen.hasNotifiedShown());
}

//==============================================================================
TEST (ClientWndBase, OffScreenSwitchesCompleteAtOnceThroughEveryKindOfView)
{
    useTheme (false);
    AppScope scope;
    Client client;
    ASSERT_FALSE (client.isShowing());
    EXPECT_EQ (client.getBounds(), juce::Rectangle<int> (0, 0, 1366, 768));
    EXPECT_NE (client.getUpdateChecker(), nullptr);

    client.showWelcomeView();
    EXPECT_EQ (client.getViewState(), cmn::ClientWndBase::welcomeView);
    EXPECT_TRUE (client.getCurrentView()->isVisible());

    auto doc = std::make_shared<cmn::DocBase>();
    client.switchView (cmn::ClientWndBase::editorView, doc, true, 0, 0);
    EXPECT_EQ (client.getViewState(), cmn::ClientWndBase::editorView);
    ASSERT_NE (client.editor(), nullptr);
    EXPECT_EQ (client.getCurrentDocument(), doc);
    ASSERT_EQ (client.documents.size(), 1u);
    EXPECT_EQ (client.documents.back(), doc);
    EXPECT_EQ (client.getCurrentView()->getBounds(), client.getLocalBounds());
    auto* firstEditor = client.editor();

    // The settings view covers the editor, which survives the visit.
    client.switchView (cmn::ClientWndBase::settingsView, doc, true, 1, 0);
    EXPECT_EQ (client.getViewState(), cmn::ClientWndBase::settingsView);
    EXPECT_TRUE (client.isLobbyCurrent());
    EXPECT_EQ (client.editor(), firstEditor);
    EXPECT_TRUE (firstEditor->covered);

    client.closeLobbyView();
    EXPECT_EQ (client.getViewState(), cmn::ClientWndBase::editorView);
    EXPECT_EQ (client.editor(), firstEditor);
    EXPECT_EQ (client.getLobbyView(), nullptr);
    EXPECT_EQ (firstEditor->coverCalls, juce::StringArray ("covered", "uncovered"));
    EXPECT_EQ (client.documents.size(), 1u);

    // A document of a kind the window does not edit leaves everything as it was.
    client.switchView (cmn::ClientWndBase::editorView, std::make_shared<OtherDoc>(), true, 0, 0);
    EXPECT_EQ (client.editor(), firstEditor);
    EXPECT_EQ (client.getPendingView(), nullptr);

    // The welcome view drops the editor; the welcome view itself is made once.
    client.switchView (cmn::ClientWndBase::welcomeView, {}, true, 0, 0);
    EXPECT_EQ (client.getViewState(), cmn::ClientWndBase::welcomeView);
    EXPECT_EQ (client.getEditorView(), nullptr);
    EXPECT_EQ (client.documents.back(), nullptr);
    EXPECT_EQ (client.welcomesMade, 1);
    EXPECT_EQ (client.getNumChildComponents(), 1);
    EXPECT_EQ (client.viewChanges, 5);

    // closeLobbyView does nothing unless the settings view is current.
    client.closeLobbyView();
    EXPECT_EQ (client.getViewState(), cmn::ClientWndBase::welcomeView);
    EXPECT_EQ (client.lobbiesMade, 1);
}

TEST (ClientWndBase, ASlideRunsOnScreenAndANewSwitchCompletesTheRunningOneFirst)
{
    useTheme (false);
    AppScope scope;
    Client client;
    client.setSize (400, 300);
    TestWindow window (client, 400, 300);
    client.showWelcomeView();

    auto first = std::make_shared<cmn::DocBase>(), second = std::make_shared<cmn::DocBase>();
    client.switchView (cmn::ClientWndBase::editorView, first, true, 0, 0);
    EXPECT_EQ (client.getViewState(), cmn::ClientWndBase::sliding);
    ASSERT_NE (client.getPendingView(), nullptr);
    EXPECT_EQ (client.getPendingView()->getX(), 401);   // enters from the right

    // The second switch finishes the first at once, then slides on its own.
    client.switchView (cmn::ClientWndBase::editorView, second, true, 0, 0);
    ASSERT_EQ (client.documents.size(), 1u);
    EXPECT_EQ (client.documents[0], first);
    EXPECT_EQ (client.getViewState(), cmn::ClientWndBase::sliding);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::editorView; }));
    EXPECT_EQ (client.getCurrentDocument(), second);
    EXPECT_EQ (client.getCurrentView()->getBounds(), client.getLocalBounds());
    EXPECT_EQ (client.getNumChildComponents(), 2);       // welcome view and the one editor
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.firstEditor == 1; }));

    // The settings view enters from the left and leaves to the left.
    client.switchView (cmn::ClientWndBase::settingsView, second, true, 1, 0);
    EXPECT_EQ (client.getPendingView()->getX(), -401);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::settingsView; }));

    // A document opened meanwhile lands behind the settings view, which then slides away.
    auto third = std::make_shared<cmn::DocBase>();
    client.switchView (cmn::ClientWndBase::editorView, third, true, 0, 0);
    auto* pending = client.getPendingView().get();
    ASSERT_NE (pending, nullptr);
    EXPECT_EQ (pending->getBounds(), client.getLocalBounds());
    EXPECT_LT (client.getIndexOfChildComponent (pending), client.getIndexOfChildComponent (client.getLobbyView().get()));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getViewState() == cmn::ClientWndBase::editorView; }));
    EXPECT_EQ (client.getCurrentDocument(), third);
    EXPECT_EQ (client.getLobbyView(), nullptr);
    EXPECT_EQ (client.firstEditor, 1);
}

TEST (ClientWndBase, AScheduledQuitRunsOnlyOnceTheSettingsViewIsLeft)
{
    useTheme (false);
    AppScope scope;
    Client client;
    client.showWelcomeView();

    client.runScheduledAction();                                // nothing kept: nothing happens
    EXPECT_EQ (scope.app.quitRequests, 0);

    client.switchView (cmn::ClientWndBase::settingsView, {}, false, 1, 0);
    client.requestQuit();
    runMessageLoopFor (100);
    EXPECT_EQ (scope.app.quitRequests, 0);
    EXPECT_TRUE (client.hasScheduledAction());

    client.closeLobbyView();
    EXPECT_EQ (client.getViewState(), cmn::ClientWndBase::welcomeView);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return scope.app.quitRequests == 1; }));
    EXPECT_FALSE (client.hasScheduledAction());

    // Without the settings view the request runs next; the editor's answer decides closing.
    client.requestQuit();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return scope.app.quitRequests == 2; }));

    EXPECT_TRUE (client.canCloseDocument (true));
    client.switchView (cmn::ClientWndBase::editorView, std::make_shared<cmn::DocBase>(), false, 0, 0);
    client.editor()->mayClose = false;
    EXPECT_FALSE (client.canCloseDocument (true));
}

TEST (ClientWndBase, TheMainWindowRegistersWithTheAppAndTheUpdateIsOfferedOnlyWithBothFlags)
{
    AppScope scope;
    {
        Client main (true);
        EXPECT_EQ (scope.app.getMainClientWindow(), &main);
        Client other (false);
        EXPECT_EQ (scope.app.getMainClientWindow(), &main);

        auto* checker = main.getUpdateChecker();
        ASSERT_NE (checker, nullptr);
        EXPECT_EQ (checker->getFeedAddress(), "feed:none");

        struct Case { bool newer, offer; int offers; };
        const Case cases[] = { { false, false, 0 }, { true, false, 0 }, { false, true, 0 }, { true, true, 1 } };
        cmn::AppGlobalHook::setInstance (nullptr);    // no information box in this test

        for (auto& c : cases)
        {
            const int before = checker->getNumOffers();
            checker->setResult (c.newer, c.offer);
            EXPECT_EQ (checker->getNumOffers() - before, c.offers) << c.newer << c.offer;
        }

        cmn::AppGlobalHook::setInstance (&scope.app);
    }

    EXPECT_EQ (scope.app.getMainClientWindow(), nullptr);
}
