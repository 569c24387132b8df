#include "UiDriver.h"
#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/TabbedPages.h"

using namespace pvl::test::ui;
using pvl::test::runMessageLoopFor;

namespace tabbed_pages_test
{
    /** Records what the bar tells its listeners. */
    struct BarRecorder : cmn::TabbedPagesBar::Listener
    {
        void collapseRequested() override                               { events.add ("collapse"); }
        void expandRequested() override                                 { events.add ("expand"); }
        void selectedTabChanged (int index, const juce::String& name) override
        {
            events.add ("select " + juce::String (index) + " " + name);
        }

        juce::StringArray events;
    };

    struct Page : juce::Component
    {
        explicit Page (bool* deletedFlag = nullptr) : deleted (deletedFlag) {}
        ~Page() override { if (deleted != nullptr) *deleted = true; }
        bool* deleted;
    };
}

using namespace tabbed_pages_test;

TEST (TabbedPages, TheFirstTabIsSelectedAndLaterTabsKeepTheSelection)
{
    useTheme (false);
    cmn::TabbedPages pages;
    pages.setSize (400, 300);
    BarRecorder recorder;
    pages.getBar().addListener (&recorder);

    Page a, b, c;
    EXPECT_EQ (pages.addTab ("A", {}, &a, false), 0);
    EXPECT_EQ (pages.addTab ("B", {}, &b, false), 1);
    EXPECT_EQ (recorder.events.joinIntoString ("|"), "select 0 A");
    EXPECT_EQ (pages.getCurrentPage(), &a);
    EXPECT_EQ (a.getParentComponent(), &pages);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (1, 30, 398, 269));   // frame of 1 except on the bar's side

    // An empty name appends neither the tab nor the page, so later tabs still show their own pages.
    EXPECT_EQ (pages.addTab ({}, {}, &c, false), -1);
    EXPECT_EQ (pages.addTab ("C", {}, &c, false), 2);
    pages.setCurrentPage (2);
    EXPECT_EQ (pages.getCurrentPage(), &c);
    EXPECT_FALSE (a.isVisible());
    EXPECT_EQ (a.getParentComponent(), nullptr);

    // Selecting the selected tab again notifies again; out of range clears the selection and keeps the page.
    recorder.events.clear();
    pages.setCurrentPage (2);
    pages.setCurrentPage (7);
    EXPECT_EQ (recorder.events.joinIntoString ("|"), "select 2 C|select -1 ");
    EXPECT_EQ (pages.getCurrentTabIndex(), -1);
    EXPECT_EQ (pages.getCurrentPage(), &c);
    EXPECT_TRUE (c.isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (pages.getBar().getTabButton (i)->isFrontTab());

    pages.getBar().removeListener (&recorder);
}

TEST (TabbedPages, ClickingTheSelectedTabAsksToCollapseAndOverflowGoesToTheMenu)
{
    useTheme (false);
    cmn::TabbedPages pages;
    pages.setSize (600, 300);
    pages.createCollapseExpandButtons (64, 64);
    BarRecorder recorder;
    pages.getBar().addListener (&recorder);
    Page a, b;
    pages.addTab ("First", {}, &a, false);
    pages.addTab ("Second", {}, &b, false);
    TestWindow window (pages, 600, 300);
    runMessageLoopFor (20);

    auto& bar = pages.getBar();
    ASSERT_NE (bar.getCollapseButton(), nullptr);
    EXPECT_TRUE (bar.getCollapseButton()->isVisible());
    EXPECT_EQ (bar.getCollapseButton()->getRight(), bar.getWidth());
    EXPECT_EQ (bar.getExtrasButton(), nullptr);

    recorder.events.clear();
    auto* second = bar.getTabButton (1);
    mouse::click (*second, second->getLocalBounds().getCentre());
    mouse::click (*second, second->getLocalBounds().getCentre());
    EXPECT_EQ (recorder.events.joinIntoString ("|"), "select 1 Second|collapse");

    // Narrow: tabs never shrink with scale 1, the second moves into "More..." with the collapse item.
    bar.setMinimumTabScaleFactor (1.0);
    pages.setSize (bar.getTabButton (0)->getBestTabLength (30) + 40, 300);
    ASSERT_NE (bar.getExtrasButton(), nullptr);
    EXPECT_EQ (bar.getExtrasButton()->getTooltip(), "More...");
    EXPECT_FALSE (bar.getTabButton (1)->isVisible());
    EXPECT_FALSE (bar.getCollapseButton()->isVisible());

    juce::StringArray items;
    const auto menu = bar.createOverflowMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (juce::String (it.getItem().itemID) + " " + it.getItem().text + (it.getItem().isTicked ? " *" : ""));
    EXPECT_EQ (items.joinIntoString ("|"), "2 Second *|3 Collapse panel");

    recorder.events.clear();
    bar.handleOverflowResult (3);
    bar.handleOverflowResult (1);
    bar.handleOverflowResult (0);
    EXPECT_EQ (recorder.events.joinIntoString ("|"), "collapse|select 0 First");

    // A tab's best length stays within 2 and 8 depths.
    EXPECT_EQ (bar.getTabButton (0)->getBestTabLength (30), 60);
    bar.setTabName (0, juce::String::repeatedString ("W", 80));
    EXPECT_EQ (bar.getTabButton (0)->getBestTabLength (30), 240);
    pages.getBar().removeListener (&recorder);
}

TEST (TabbedPages, ClearingDeletesOnlyThePagesGivenToIt)
{
    useTheme (false);
    bool ownedGone = false, keptGone = false;
    auto* owned = new Page (&ownedGone);
    Page kept (&keptGone);

    {
        cmn::TabbedPages pages;
        pages.setSize (300, 200);
        pages.addTab ("Owned", {}, owned, true);
        pages.addTab ("Kept", {}, &kept, false);
        pages.setTabNameForComponent (&kept, "Renamed");
        EXPECT_EQ (pages.getTabNames().joinIntoString ("|"), "Owned|Renamed");

        // A page area below 1 × 1 hides the current page; room shows it again.
        pages.setSize (300, 20);
        EXPECT_FALSE (owned->isVisible());
        pages.setSize (300, 200);
        EXPECT_TRUE (owned->isVisible());

        pages.clearTabs();
        EXPECT_TRUE (ownedGone);
        EXPECT_FALSE (keptGone);
        EXPECT_EQ (pages.getNumTabs(), 0);
        EXPECT_EQ (pages.getCurrentPage(), nullptr);
    }

    EXPECT_FALSE (keptGone);
}
