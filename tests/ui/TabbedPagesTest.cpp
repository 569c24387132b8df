#include "UiDriver.h"
#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/StandardLookAndFeel.h"
#include "ui/TabbedPages.h"

#include <cmath>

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

namespace tabbed_pages_test
{
    /** The light theme with an overlap of 4 and a space of 2 around the tab's image. */
    struct OverlappingTabsLook : cmn::StandardLookAndFeel
    {
        int getTabButtonOverlap (int) override          { return 4; }
        int getTabButtonSpaceAroundImage() override     { return 2; }
    };
}

TEST (TabbedPages, AnExtraComponentTakesItsPartOfTheTab)
{
    useTheme (false);
    cmn::TabbedPages pages;
    pages.setSize (600, 300);
    Page a, b;
    pages.addTab ("A long tab", {}, &a, false);
    pages.addTab ("Second", {}, &b, false);
    auto& bar = pages.getBar();
    auto* tab = bar.getTabButton (0);
    const int depth = bar.getHeight();
    const int bestWithout = tab->getBestTabLength (depth);
    ASSERT_LT (bestWithout + 20, 8 * depth);

    // The component growing lays the bar out again: the tab grows with it.
    auto* extra = new juce::Component();
    extra->setSize (20, 10);
    tab->setExtraComponent (extra, 1);
    const int before = tab->getWidth();
    extra->setSize (40, 10);
    EXPECT_EQ (tab->getWidth(), before + 20);
    EXPECT_EQ (extra->getBounds(), tab->getLocalBounds().removeFromRight (40));

    struct Case { int orientation; int placement; juce::Rectangle<int> (*extra) (juce::Rectangle<int>); };
    const Case cases[] = {
        { 0, 1, [] (juce::Rectangle<int> r) { return r.removeFromRight (20); } },
        { 0, 0, [] (juce::Rectangle<int> r) { return r.removeFromLeft (20); } },
        { 2, 1, [] (juce::Rectangle<int> r) { return r.removeFromTop (10); } },
        { 2, 0, [] (juce::Rectangle<int> r) { return r.removeFromBottom (10); } },
        { 3, 1, [] (juce::Rectangle<int> r) { return r.removeFromBottom (10); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.orientation) + "/" + juce::String (c.placement));
        bar.setOrientation (c.orientation);
        auto* extra = new juce::Component();
        extra->setSize (20, 10);
        tab->setExtraComponent (extra, c.placement);
        const auto whole = tab->getLocalBounds();
        const auto expected = c.extra (whole);
        EXPECT_EQ (extra->getBounds(), expected);
        EXPECT_TRUE (tab->getTextArea().getIntersection (expected).isEmpty());
        EXPECT_EQ (tab->getTextArea().getUnion (expected), whole);

        const int along = bar.isVertical() ? 10 : 20;
        EXPECT_EQ (tab->getBestTabLength (bar.isVertical() ? bar.getWidth() : bar.getHeight()),
                   juce::jlimit (2 * (bar.isVertical() ? bar.getWidth() : bar.getHeight()), 8 * (bar.isVertical() ? bar.getWidth() : bar.getHeight()),
                                 (3 * (int) std::ceil (cmn::getAppLookAndFeel().getFont().getStringWidthFloat ("A long tab"))) / 2 + along));
    }

    tab->setExtraComponent (nullptr, 1);
    EXPECT_EQ (tab->getTextArea(), tab->getLocalBounds());
}

TEST (TabbedPages, TheLookAndFeelGivesTheTabsOverlapAndSpace)
{
    useTheme (false);
    OverlappingTabsLook look;
    cmn::TabbedPages pages;
    pages.setLookAndFeel (&look);
    pages.setSize (600, 300);
    Page a, b;
    pages.addTab ("First", {}, &a, false);
    pages.addTab ("Second", {}, &b, false);
    auto& bar = pages.getBar();
    auto* first = bar.getTabButton (0);
    auto* second = bar.getTabButton (1);

    // o = overlap + 2 × space = 8: tabs overlap by 8 and ignore 4 pixels at each end for hits.
    EXPECT_EQ (second->getX(), first->getRight() - 8);
    EXPECT_EQ (first->overlapPixels, 4);
    EXPECT_FALSE (first->hitTest (first->getWidth() - 3, 5));
    EXPECT_TRUE (first->hitTest (first->getWidth() - 7, 5));

    // Tabs at the top keep the space on every side but the bottom; the text area loses the overlap at both ends.
    EXPECT_EQ (first->getActiveArea(), juce::Rectangle<int> (2, 2, first->getWidth() - 4, first->getHeight() - 2));
    EXPECT_EQ (first->getTextArea(), juce::Rectangle<int> (6, 2, first->getWidth() - 12, first->getHeight() - 2));

    pages.setLookAndFeel (nullptr);
}
