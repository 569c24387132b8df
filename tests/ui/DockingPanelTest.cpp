#include "UiDriver.h"
#include "UiTestSupport.h"

#include "app/AppBase.h"
#include "support/TestHelpers.h"
#include "ui/AppToolbar.h"
#include "ui/BaseDockingPanel.h"

using namespace pvl::test::ui;
using pvl::test::runMessageLoopFor;
using pvl::test::runMessageLoopUntil;

namespace docking_panel_test
{
    /** An app-global object whose settings live in a file of the test. */
    struct DockingTestApp : cmn::AppBase
    {
        explicit DockingTestApp (const juce::File& file)
        {
            juce::PropertiesFile::Options options;
            settings = std::make_unique<juce::PropertiesFile> (file, options);
            cmn::AppGlobalHook::setInstance (this);
        }

        ~DockingTestApp() override  { cmn::AppGlobalHook::setInstance (nullptr); }

        int getResourceCount() const override       { return 0; }
        juce::PropertiesFile* getSettings() override { return settings.get(); }

        std::unique_ptr<juce::PropertiesFile> settings;
    };

    struct TestPanel : cmn::BaseDockingPanel
    {
        explicit TestPanel (juce::Component& host, juce::String key = "test.panel")
            : cmn::BaseDockingPanel (host), settingsKey (std::move (key)) {}

        void createPages() override
        {
            for (auto name : { "One", "Two", "Three" })
                addPage (name, new BaseTabbedPage(), true);
        }

        juce::String getSettingsKey() const override   { return settingsKey; }
        int getPreferredThickness() const override      { return 200; }
        int getMinimumThickness() const override        { return 120; }
        int getMaximumThickness() const override        { return 300; }

        juce::String settingsKey;
    };

    /** A host that lays its panels out the way views do. */
    struct Host : juce::Component, cmn::BaseDockingPanel::Listener
    {
        void resized() override
        {
            auto area = getLocalBounds();

            for (auto* p : panels)
                p->layoutPanel (area, p->getSide() <= 1 ? p->getWidth() : p->getHeight());
        }

        void panelBoundsChanging (cmn::BaseDockingPanel&, juce::Rectangle<int>, bool) override { ++boundsChanges; }

        juce::Array<cmn::BaseDockingPanel*> panels;
        int boundsChanges = 0;
    };

    juce::File makeSettingsFile()
    {
        return pvl::test::makeTempFolder ("dock").getChildFile ("settings.xml");
    }
}

using namespace docking_panel_test;

TEST (BaseDockingPanel, TheFirstStartWritesStateAndTabAndACollapseStoresNoTab)
{
    useTheme (false);
    const auto file = makeSettingsFile();
    DockingTestApp app (file);
    Host host;
    host.setSize (800, 600);
    TestPanel panel (host);
    panel.attach (cmn::BaseDockingPanel::left, true);

    auto& s = *app.settings;
    EXPECT_EQ (panel.getPanelState(), 1);
    EXPECT_EQ (s.getIntValue ("test.panel.state"), 1);
    EXPECT_EQ (s.getIntValue ("test.panel.tab", 99), 0);
    EXPECT_FALSE (s.containsKey ("test.panel.thickness"));
    EXPECT_EQ (panel.getThickness(), 200);

    panel.setPanelState (3, false, true);
    EXPECT_EQ (s.getIntValue ("test.panel.state"), 3);
    EXPECT_EQ (s.getIntValue ("test.panel.tab"), -1);
    EXPECT_EQ (panel.getCurrentTab(), -1);
    EXPECT_FALSE (panel.isResizerVisible());

    // A collapsed panel takes only the default thickness from the host's area.
    juce::Rectangle<int> area (0, 0, 800, 600);
    panel.layoutPanel (area, 200);
    EXPECT_EQ (area.getX(), cmn::BaseDockingPanel::getDefaultThickness());

    // Asking for the current state again, or while locked, does nothing.
    s.setValue ("test.panel.state", 7);
    panel.setPanelState (3, false, true);
    panel.setStateLocked (true);
    panel.setPanelState (1, false, true);
    EXPECT_EQ (s.getIntValue ("test.panel.state"), 7);
    EXPECT_EQ (panel.getPanelState(), 3);
}

TEST (BaseDockingPanel, ASidePanelStoredCollapsedComesBackCollapsedAndTabClicksToggleIt)
{
    useTheme (false);
    const auto file = makeSettingsFile();
    {
        juce::PropertiesFile stored (file, {});
        stored.setValue ("test.panel.state", 3);
        stored.setValue ("test.panel.tab", -1);
        stored.saveIfNeeded();
    }

    DockingTestApp app (file);
    Host host;
    host.setSize (800, 600);
    TestPanel panel (host);
    host.panels.add (&panel);
    panel.attach (cmn::BaseDockingPanel::left, true);
    host.resized();
    TestWindow window (host, 800, 600);
    runMessageLoopFor (20);

    auto& bar = panel.getPages().getBar();
    EXPECT_EQ (panel.getPanelState(), 3);
    EXPECT_EQ (panel.getCurrentTab(), -1);
    EXPECT_EQ (bar.getOrientation(), 3);
    ASSERT_NE (bar.getExpandButton(), nullptr);
    EXPECT_TRUE (bar.getExpandButton()->isVisible());

    // A click on a tab expands the panel on that tab.
    auto* two = bar.getTabButton (1);
    mouse::click (*two, two->getLocalBounds().getCentre());
    EXPECT_EQ (panel.getPanelState(), 1);
    EXPECT_EQ (panel.getCurrentTab(), 1);
    EXPECT_EQ (bar.getOrientation(), 0);
    EXPECT_FALSE (bar.getExpandButton()->isVisible());
    EXPECT_EQ (app.settings->getIntValue ("test.panel.tab"), 1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.getWidth() == 200; }, 5000));

    // A click on the selected tab collapses it again.
    two = bar.getTabButton (1);
    mouse::click (*two, two->getLocalBounds().getCentre());
    EXPECT_EQ (panel.getPanelState(), 3);
    EXPECT_EQ (app.settings->getIntValue ("test.panel.tab"), -1);

    // The expand button selects tab 0 when no tab is selected.
    panel.expandRequested();
    EXPECT_EQ (panel.getPanelState(), 1);
    EXPECT_EQ (panel.getCurrentTab(), 0);
    runMessageLoopFor (200);
}

TEST (BaseDockingPanel, TheThicknessIsStoredAtMouseUpWithinTheLimits)
{
    useTheme (false);
    DockingTestApp app (makeSettingsFile());
    Host host;
    host.setSize (800, 600);
    TestPanel panel (host);
    host.panels.add (&panel);
    panel.attach (cmn::BaseDockingPanel::left, true);
    host.resized();
    TestWindow window (host, 800, 600);
    runMessageLoopFor (20);

    auto* resizer = reinterpret_cast<juce::Component*> (panel.getResizer());
    ASSERT_NE (resizer, nullptr);
    EXPECT_EQ (resizer->getX(), panel.getRight() - 6);

    const juce::Point<int> grip (panel.getRight() - 3, 100);   // in the host
    mouse::moveTo (host, grip);
    mouse::press (host, grip);
    mouse::press (host, grip + juce::Point<int> (500, 0));
    EXPECT_EQ (panel.getWidth(), 300);                                      // the maximum
    EXPECT_FALSE (app.settings->containsKey ("test.panel.thickness"));     // not before mouse-up
    mouse::press (host, grip + juce::Point<int> (-150, 0));
    EXPECT_EQ (panel.getWidth(), 120);                                      // the minimum
    mouse::press (host, grip + juce::Point<int> (-30, 0));
    mouse::release (host, grip + juce::Point<int> (-30, 0));
    EXPECT_EQ (panel.getWidth(), 170);
    EXPECT_EQ (app.settings->getIntValue ("test.panel.thickness"), 170);
    EXPECT_EQ (panel.getThickness(), 170);
}

TEST (BaseDockingPanel, ThePanelsShareOneAnimatorThatTheLastOneFrees)
{
    useTheme (false);
    const int orders[][3] = { { 0, 1, 2 }, { 2, 0, 1 }, { 1, 2, 0 } };

    for (auto& order : orders)
    {
        Host host;
        std::unique_ptr<TestPanel> panels[3];

        for (int i = 0; i < 3; ++i)
            panels[i] = std::make_unique<TestPanel> (host, "p" + juce::String (i));

        EXPECT_EQ (cmn::BaseDockingPanel::getNumPanelsSharingAnimator(), 3);

        for (int i = 0; i < 3; ++i)
        {
            panels[order[i]].reset();
            EXPECT_EQ (cmn::BaseDockingPanel::getNumPanelsSharingAnimator(), 2 - i);
        }
    }
}

TEST (BaseDockingPanel, AutoHideCollapsesWhenTheFocusLeavesButNotWhileAMenuIsOpen)
{
    useTheme (false);
    DockingTestApp app (makeSettingsFile());
    Host host;
    host.setSize (800, 600);
    juce::TextEditor elsewhere;
    host.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (400, 10, 200, 30);
    TestPanel panel (host);
    host.panels.add (&panel);
    panel.attach (cmn::BaseDockingPanel::left, true);
    host.resized();
    TestWindow window (host, 800, 600);
    runMessageLoopFor (20);

    panel.setAutoHide (true);
    panel.getPages().getCurrentPage()->setWantsKeyboardFocus (true);
    panel.getPages().getCurrentPage()->grabKeyboardFocus();
    runMessageLoopFor (300);
    EXPECT_EQ (panel.getPanelState(), 1);

    // A modal component outside the panel (a menu, say) keeps it open while it takes the focus.
    // A real popup menu closes on its own under Xvfb, which has no window manager.
    juce::TextEditor modal;
    host.addAndMakeVisible (modal);
    modal.setBounds (400, 100, 200, 30);
    modal.enterModalState (true);
    runMessageLoopFor (300);
    EXPECT_FALSE (panel.getPages().getCurrentPage()->hasKeyboardFocus (true));
    EXPECT_EQ (panel.getPanelState(), 1);
    modal.exitModalState (0);
    runMessageLoopFor (20);

    elsewhere.grabKeyboardFocus();
    const auto start = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.getPanelState() == 3; }, 3000));
    EXPECT_LE (juce::Time::getMillisecondCounter() - start, 1000u) << "the next look at the focus collapses it";

    // Escape collapses an auto-hiding panel at once.
    panel.setPanelState (1, false, true);
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (panel.getPanelState(), 3);
    runMessageLoopFor (150);
}

TEST (BaseDockingPanel, AToolbarInsideShowsNoOverflowWhileThePagesHideTheirs)
{
    useTheme (false);
    Host host;
    host.setSize (800, 600);
    TestPanel panel (host);
    panel.setSaveState (false);
    panel.attach (cmn::BaseDockingPanel::top, false);
    panel.setBounds (0, 0, 800, 200);

    cmn::AppToolbar toolbar;
    panel.getPages().getCurrentPage()->addAndMakeVisible (toolbar);
    for (int i = 0; i < 6; ++i)
        toolbar.addItem (new juce::Component(), {})->setSize (60, 30);
    toolbar.setSize (100, 30);
    toolbar.resized();
    EXPECT_TRUE (toolbar.getOverflowButton().isVisible());

    panel.getPages().setExtrasButtonHidden (true);
    toolbar.resized();
    EXPECT_TRUE (panel.isOverflowButtonSwitchedOff());
    EXPECT_FALSE (toolbar.getOverflowButton().isVisible());
}

TEST (BaseDockingPanel, TheDefaultThicknessFollowsTheLineHeight)
{
    useTheme (false);
    const auto u = cmn::getAppLookAndFeel().lineHeight;
    const auto n = juce::roundToInt (u * 1.7);
    EXPECT_EQ (cmn::BaseDockingPanel::getDefaultThickness(), juce::roundToInt (n + u * 0.03333));

    if (u == 18)
    {
        EXPECT_EQ (cmn::BaseDockingPanel::getDefaultThickness(), 32);
    }
}

TEST (BaseDockingPanel, ListenersThatKeepTheOlderNamesHearTheChanges)
{
    useTheme (false);
    DockingTestApp app (makeSettingsFile());
    Host host;
    host.setSize (800, 600);
    TestPanel panel (host);
    panel.attach (cmn::BaseDockingPanel::left, true);

    struct OlderListener : cmn::BaseDockingPanel::Listener
    {
        void panelBoundsChanging (cmn::BaseDockingPanel&, juce::Rectangle<int>, bool) override {}
        void dockingPanelTabChanged (cmn::BaseDockingPanel&, int index) override       { events.add ("tab " + juce::String (index)); }
        void dockingPanelStateChanged (cmn::BaseDockingPanel&, int state) override     { events.add ("state " + juce::String (state)); }
        void dockingPanelAutoCollapseChanged (cmn::BaseDockingPanel&, bool on) override { events.add (on ? "auto on" : "auto off"); }
        juce::StringArray events;
    } listener;

    panel.addListener (&listener);
    panel.setPanelState (cmn::BaseDockingPanel::collapsed, false, true);
    panel.setAutoHide (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return listener.events.size() >= 2; }));
    runMessageLoopFor (30);
    EXPECT_TRUE (listener.events.contains ("state 3"));
    EXPECT_TRUE (listener.events.contains ("auto on"));
    panel.removeListener (&listener);
}
