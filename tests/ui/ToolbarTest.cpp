#include "UiDriver.h"
#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"
#include "ui/AppToolbar.h"

#include <cmath>

using namespace pvl::test::ui;

namespace
{
    constexpr int thickness = 30;

    /** An item of a fixed size: its length along the bar and its extent across it. */
    juce::Component* makeItem (bool vertical, int length, int across)
    {
        auto* c = new juce::Component();
        c->setSize (vertical ? across : length, vertical ? length : across);
        return c;
    }

    /** A, flexible space, B, gap, separator, C: lengths 40, 2T, 50, T/2, T/10 and 60 at rest. */
    struct SampleBar
    {
        explicit SampleBar (bool vertical)
        {
            bar.isVertical = vertical;
            bar.setSize (vertical ? thickness : 400, vertical ? 400 : thickness);
            a = bar.addItem (makeItem (vertical, 40, 20), {});
            bar.addFlexibleSpace();
            flex = bar.getItem (1);
            b = bar.addItem (makeItem (vertical, 50, 30), {});
            bar.addGap();
            gap = bar.getItem (3);
            bar.addSeparator();
            sep = bar.getItem (4);
            c = bar.addItem (makeItem (vertical, 60, 25), {});
        }

        void setLength (int length)
        {
            bar.setSize (bar.isVertical ? thickness : length, bar.isVertical ? length : thickness);
        }

        cmn::AppToolbar bar;
        juce::Component *a, *flex, *b, *gap, *sep, *c;
    };

    struct LayoutCase
    {
        int length;
        int flex, gap;      // the fitted lengths of the flexible space and the gap
        int fitting;        // how many of the six items stay on the bar
        bool overflow;
    };

}

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace toolbar_test
{
    class ToolbarLayout : public ::testing::TestWithParam<bool> {};
}
using toolbar_test::ToolbarLayout;

TEST_P (ToolbarLayout, StretchesShrinksAndOverflowsOverASweepOfLengths)
{
    const bool vertical = GetParam();

    // At rest the bar needs 228; flexible spaces give up to 56, then the gap 11, and below 161
    // nothing shrinks any more: the bar overflows.
    const LayoutCase cases[] =
    {
        { 300, 132, 15, 6, false }, { 228, 60, 15, 6, false }, { 200, 32, 15, 6, false },
        { 172, 4, 15, 6, false },   { 165, 4, 8, 6, false },   { 161, 4, 4, 6, false },
        { 150, 4, 4, 5, true },     { 100, 4, 4, 2, true },    { 60, 4, 4, 0, true },
    };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE ("length " + juce::String (tc.length) + (vertical ? " vertical" : " horizontal"));
        SampleBar s (vertical);
        s.setLength (tc.length);

        const int lengths[] = { 40, tc.flex, 50, tc.gap, 3, 60 };
        const int across[] = { 20, -1, 30, -1, -1, 25 };      // -1: a spacer spans the whole thickness
        juce::Component* items[] = { s.a, s.flex, s.b, s.gap, s.sep, s.c };
        int pos = 0;

        for (int i = 0; i < 6; ++i)
        {
            const int extent = across[i] < 0 ? thickness : across[i];
            const int offset = across[i] < 0 ? 0 : (int) std::nearbyint ((thickness - extent) * 0.5);
            const auto expected = vertical ? juce::Rectangle<int> (offset, pos, extent, lengths[i])
                                           : juce::Rectangle<int> (pos, offset, lengths[i], extent);
            EXPECT_EQ (items[i]->getBounds(), expected) << "item " << i;
            EXPECT_EQ (items[i]->isVisible(), i < tc.fitting) << "item " << i;
            pos += lengths[i];
        }

        auto& more = s.bar.getOverflowButton();
        EXPECT_EQ (more.isVisible(), tc.overflow);

        // The button's side is 0.7 T = 21, centred 4 pixels from the end.
        const auto expectedMore = vertical ? juce::Rectangle<int> (5, tc.length - 24, 21, 21)
                                           : juce::Rectangle<int> (tc.length - 24, 5, 21, 21);
        EXPECT_EQ (more.getBounds(), expectedMore);
    }
}

TEST_P (ToolbarLayout, HiddenItemsLeaveTheLayoutAndSpacersOnlyLoseTheirBar)
{
    SampleBar s (GetParam());
    s.setLength (150);
    ASSERT_TRUE (s.bar.getOverflowButton().isVisible());

    s.bar.setItemHidden (s.b, true);
    EXPECT_TRUE (s.bar.isItemHidden (s.b));
    EXPECT_FALSE (s.b->isVisible());
    EXPECT_FALSE (s.bar.getOverflowButton().isVisible()) << "without B the rest fits";
    EXPECT_TRUE (s.c->isVisible());

    s.bar.setItemHidden (s.sep, true);
    EXPECT_FALSE (s.bar.isItemHidden (s.sep));
    EXPECT_FALSE (dynamic_cast<cmn::AppToolbar::Spacer*> (s.sep)->bar);
    EXPECT_EQ (GetParam() ? s.sep->getHeight() : s.sep->getWidth(), 3) << "the separator keeps its room";

    s.bar.setItemHidden (s.b, false);
    EXPECT_TRUE (s.b->isVisible());
    EXPECT_EQ (GetParam() ? s.b->getY() : s.b->getX(), 44) << "back at its old place";
    EXPECT_TRUE (s.bar.getOverflowButton().isVisible());
}

INSTANTIATE_TEST_SUITE_P (Orientations, ToolbarLayout, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? "Vertical" : "Horizontal"; });

TEST (Toolbar, InsideAHostThatSwitchesOverflowOffItemsAreSimplyCut)
{
    struct Host : juce::Component, cmn::AppToolbar::OverflowHost
    {
        bool isOverflowButtonSwitchedOff() const override   { return true; }
    } host;

    SampleBar s (false);
    host.addAndMakeVisible (s.bar);
    s.setLength (100);

    EXPECT_FALSE (s.bar.getOverflowButton().isVisible());
    EXPECT_TRUE (s.b->isVisible()) << "B ends at 94, inside the bar's 100";
    EXPECT_FALSE (s.sep->isVisible()) << "the separator ends at 101";
    EXPECT_FALSE (s.c->isVisible());
}

TEST (Toolbar, SizesItsStandardItemsFromTheLineUnit)
{
    useTheme (false);
    cmn::AppToolbar bar;
    auto& lf = cmn::getAppLookAndFeel();
    const int h = cmn::uiScaleX (1.7f);

    auto* box = bar.addComboBox ("Zoom", 5, { "a", "", "c" });
    EXPECT_EQ (box->getNumItems(), 2);
    EXPECT_EQ (box->getItemId (0), 1);
    EXPECT_EQ (box->getItemId (1), 3);
    EXPECT_EQ (box->getSelectedId(), 0);
    EXPECT_EQ (box->getTooltip(), "Zoom");
    EXPECT_EQ (box->getHeight(), h);
    EXPECT_EQ (box->getWidth(), (int) std::ceil (lf.font.getStringWidthFloat ("WWWWW")));

    auto* label = bar.addLabel ("Tempo: 120", 0);
    const auto textWidth = std::ceil (label->getFont().getStringWidthFloat ("Tempo: 120"));
    EXPECT_EQ (label->getWidth(), juce::roundToInt (textWidth / 5.0 * 6.0));
    EXPECT_EQ (label->getWidth(), juce::roundToInt (textWidth * 1.2));

    auto* button = bar.addTextButton ("Play", "Play");
    EXPECT_EQ (button->getWidth(), juce::roundToInt ((float) std::ceil (lf.font.getStringWidthFloat ("Play")) * 1.5f));
    EXPECT_FALSE (button->getWantsKeyboardFocus());

    EXPECT_EQ (bar.addOptionalItem (nullptr, 20, "none"), nullptr);
    EXPECT_EQ (bar.getOverflowButton().getTooltip(), "More...");
}

TEST (Toolbar, ABarTooSmallToLayOutLeavesItsItemsAlone)
{
    SampleBar s (false);
    s.setLength (300);
    const auto before = s.c->getBounds();
    s.bar.setSize (0, thickness);
    EXPECT_EQ (s.c->getBounds(), before);
}

//==============================================================================
namespace
{
    /** A bar whose last four text buttons, 150 wide each, do not fit. */
    struct OverflowingBar
    {
        OverflowingBar()
        {
            bar.setSize (200, thickness);

            for (int i = 0; i < 5; ++i)
            {
                auto* b = new juce::TextButton ("Item " + juce::String (i));
                b->setSize (150, 24);
                b->onClick = [this, i] { clicked.add (i); };
                bar.addItem (b, {});
                buttons.add (b);
            }
        }

        cmn::AppToolbar bar;
        juce::Array<juce::TextButton*> buttons;
        juce::Array<int> clicked;
    };
}

TEST (ToolbarOverflowMenu, HoldsExactlyTheItemsThatDidNotFitWrappedAt400AndGivesThemBack)
{
    useTheme (false);
    OverflowingBar o;
    TestWindow window (o.bar, 200, thickness);
    o.bar.setItemHidden (o.buttons[3], true);

    ASSERT_TRUE (o.bar.getOverflowButton().isVisible());
    ASSERT_TRUE (o.buttons[0]->isVisible());

    mouse::click (o.bar.getOverflowButton(), { 5, 5 });
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findOnDesktop<cmn::AppToolbar::MissingItemsComponent>() != nullptr; }));
    pvl::test::runMessageLoopFor (50);

    auto* menuBody = findOnDesktop<cmn::AppToolbar::MissingItemsComponent>();
    ASSERT_NE (menuBody, nullptr);

    // Items 1, 2 and 4 did not fit; 3 is hidden by its owner and shows nowhere.
    EXPECT_EQ (menuBody->getItemIndices(), juce::Array<int> ({ 1, 2, 4 }));
    ASSERT_EQ (menuBody->getNumChildComponents(), 3);
    EXPECT_EQ (menuBody->getChildComponent (0), o.buttons[1]);
    EXPECT_EQ (menuBody->getChildComponent (1), o.buttons[2]);
    EXPECT_EQ (menuBody->getChildComponent (2), o.buttons[4]);
    EXPECT_EQ (o.buttons[3]->getParentComponent(), &o.bar);
    EXPECT_FALSE (o.buttons[3]->isVisible());

    // Rows of 30: 8 + 150 + 150 = 308, and a third item would pass 400.
    EXPECT_EQ (o.buttons[1]->getBounds(), juce::Rectangle<int> (8, 8 + 3, 150, 24));
    EXPECT_EQ (o.buttons[2]->getBounds(), juce::Rectangle<int> (158, 8 + 3, 150, 24));
    EXPECT_EQ (o.buttons[4]->getBounds(), juce::Rectangle<int> (8, 8 + thickness + 3, 150, 24));
    EXPECT_EQ (menuBody->getWidth(), 308 + 8);
    EXPECT_EQ (menuBody->getHeight(), 8 + 2 * thickness + 8);

    // Another test process's window on the same display can take the focus, which closes a
    // popup menu; the menu is then opened again before the click.
    for (int attempt = 0; attempt < 5 && o.clicked.isEmpty(); ++attempt)
    {
        if (findOnDesktop<cmn::AppToolbar::MissingItemsComponent>() == nullptr)
        {
            o.bar.showOverflowMenu();
            pvl::test::runMessageLoopUntil ([] { return findOnDesktop<cmn::AppToolbar::MissingItemsComponent>() != nullptr; }, 5000);
            pvl::test::runMessageLoopFor (50);
        }

        if (o.buttons[2]->isShowing())
            mouse::click (*o.buttons[2], { 20, 10 });

        pvl::test::runMessageLoopUntil ([&] { return ! o.clicked.isEmpty(); }, 1000);
    }

    EXPECT_EQ (o.clicked, juce::Array<int> ({ 2 }));

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findOnDesktop<cmn::AppToolbar::MissingItemsComponent>() == nullptr; }));

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (o.buttons[i]->getParentComponent(), &o.bar) << i;

    EXPECT_TRUE (o.buttons[0]->isVisible());

    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE (o.buttons[i]->isVisible()) << i;

    EXPECT_EQ (o.buttons[1]->getX(), 150) << "laid out again on the bar";
}

TEST (ToolbarOverflowMenu, ClosesSafelyWhenTheToolbarWentFirst)
{
    useTheme (false);
    auto o = std::make_unique<OverflowingBar>();
    auto window = std::make_unique<TestWindow> (o->bar, 200, thickness);

    o->bar.showOverflowMenu();
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findOnDesktop<cmn::AppToolbar::MissingItemsComponent>() != nullptr; }));

    // The toolbar deletes the items it lent; the menu then has nothing to give back.
    o.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([] { return findOnDesktop<cmn::AppToolbar::MissingItemsComponent>() == nullptr; }));
    window.reset();
}
