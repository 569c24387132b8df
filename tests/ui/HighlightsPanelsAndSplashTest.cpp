#include "UiDriver.h"
#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/MouseOverHighlights.h"
#include "ui/PopupMenuButton.h"
#include "ui/SlidingPanelComponent.h"
#include "ui/SplashMessageComponent.h"

using namespace pvl::test::ui;

namespace
{
    struct Area : juce::Component
    {
        Area()
        {
            addAndMakeVisible (child);
            child.setBounds (20, 20, 40, 20);
        }

        juce::Component child;
    };

    struct PageEvents : cmn::SlidingPanelComponent::Listener
    {
        void pageChanged (int index, juce::Component* page) override
        {
            pages.add (index);
            components.add (page);
            times.add (juce::Time::getMillisecondCounterHiRes());
        }

        juce::Array<int> pages;
        juce::Array<juce::Component*> components;
        juce::Array<double> times;
    };

    struct ContentRecorder : cmn::PopupMenuButton
    {
        ContentRecorder() : cmn::PopupMenuButton ("menu", "tip") {}

        void paintContent (juce::Graphics&, juce::Rectangle<int> area, bool, bool) override   { areas.add (area); }
        juce::Array<juce::Rectangle<int>> areas;
    };
}

TEST (MouseOverHighlights, SurvivesAMoveOntoAChildAndEndsSoonAfterLeaving)
{
    useTheme (false);
    Area area;
    area.setSize (100, 60);
    juce::Component outside;
    juce::Component window;
    window.setSize (300, 100);
    window.addAndMakeVisible (area);
    window.addAndMakeVisible (outside);
    outside.setBounds (150, 0, 100, 60);
    TestWindow top (window, 300, 100);

    cmn::MouseOverHighlights highlights (&area, &area);
    EXPECT_FALSE (highlights.isAreaHighlighted());

    mouse::moveTo (area, { 5, 5 });
    EXPECT_TRUE (highlights.isAreaHighlighted());
    mouse::moveTo (area.child, { 5, 5 });
    pvl::test::runMessageLoopFor (300);
    EXPECT_TRUE (highlights.isAreaHighlighted()) << "a child is part of the area";

    mouse::moveTo (outside, { 5, 5 });
    const auto left = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! highlights.isAreaHighlighted(); }, 5000));
    EXPECT_LE (juce::Time::getMillisecondCounterHiRes() - left, 250.0 + 150.0) << "one watch interval, and some slack for a loaded machine";

    // A modal component (an open popup menu is one) keeps the highlight until it closes. Xvfb
    // has no window manager to keep a real menu's focus, so a plain modal window stands in.
    mouse::moveTo (area, { 5, 5 });
    ASSERT_TRUE (highlights.isAreaHighlighted());
    juce::Component modal;
    modal.setBounds (400, 400, 50, 50);
    modal.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    modal.setVisible (true);
    modal.enterModalState (false);
    mouse::moveTo (outside, { 5, 5 });
    pvl::test::runMessageLoopFor (600);
    EXPECT_TRUE (highlights.isAreaHighlighted());

    modal.exitModalState (0);
    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! highlights.isAreaHighlighted(); }, 5000));
    modal.removeFromDesktop();

    cmn::MouseOverHighlights ownerless (&area, nullptr);
    EXPECT_TRUE (ownerless.isAreaHighlighted());
}

TEST (SlidingPanelComponent, AnAnimatedSlideNotifiesOnceWhenItEnds)
{
    useTheme (false);
    cmn::SlidingPanelComponent panel;
    PageEvents events;
    panel.addListener (&events);
    auto* first = new juce::Component();
    auto* second = new juce::Component();
    panel.addPage ("one", first);
    panel.addPage ("two", second);
    panel.addPage ("three", nullptr);
    panel.setSize (200, 120);
    TestWindow window (panel, 200, 120);

    EXPECT_EQ (panel.getNumPages(), 3);
    const int strip = juce::jmin (120, cmn::uiScaleX (1.0f) * 2);
    EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (200, 0, 200, 120 - strip));

    panel.showPage (0, true);
    pvl::test::runMessageLoopFor (30);
    EXPECT_TRUE (events.pages.isEmpty()) << "the current page changes nothing";

    const auto start = juce::Time::getMillisecondCounterHiRes();
    panel.showPage (1, true);
    EXPECT_EQ (panel.getCurrentPage(), 1);
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! events.pages.isEmpty(); }, 5000));
    pvl::test::runMessageLoopFor (100);
    ASSERT_EQ (events.pages, juce::Array<int> ({ 1 }));
    EXPECT_EQ (events.components[0], second);
    // JUCE's animator counts the first step from its own previous tick, up to one frame early.
    EXPECT_GE (events.times[0] - start, 600.0 - 50.0);
    EXPECT_EQ (panel.getContent().getX(), -200);

    panel.goToPage (0, false);
    EXPECT_EQ (events.pages, juce::Array<int> ({ 1, 0 })) << "without animation at once";
    panel.showPage (5, false);
    EXPECT_EQ (events.pages.size(), 2) << "a page beyond the end moves the content but tells nobody";
    EXPECT_EQ (panel.getContent().getX(), -1000);

    panel.hideDots();
    EXPECT_EQ (first->getHeight(), 120);

    EXPECT_FALSE (panel.isPageChosenByUser());
    panel.showPage (0, false);
    mouse::click (*panel.getDotButton (0), { 1, 1 });
    EXPECT_FALSE (panel.isPageChosenByUser()) << "hidden dots take no clicks";
}

TEST (SlidingPanelComponent, ADotIsFilledForTheCurrentPageAndAClickMarksAUserChoice)
{
    useTheme (false);
    cmn::SlidingPanelComponent panel;
    panel.addPage ("one", new juce::Component());
    panel.addPage ("two", new juce::Component());
    panel.setSize (200, 120);
    TestWindow window (panel, 200, 120);

    auto* dot = panel.getDotButton (1);
    ASSERT_NE (dot, nullptr);
    mouse::click (*dot, { dot->getWidth() / 2, dot->getHeight() / 2 });
    EXPECT_TRUE (panel.isPageChosenByUser());
    EXPECT_EQ (panel.getCurrentPage(), 1);

    // A 20 × 10 dot draws its ellipse at (5, 5, 10, 0): nothing to fill.
    dot->setSize (20, 10);
    const auto picture = renderComponent (*dot, juce::Colours::black);
    EXPECT_EQ (picture.getPixelAt (10, 5), juce::Colours::black);
}

TEST (SplashMessageComponent, AMessageShownForZeroMillisecondsGoesAtTheNextClick)
{
    useTheme (false);
    juce::Component clickTarget;
    clickTarget.setSize (100, 100);
    TestWindow window (clickTarget, 100, 100);

    cmn::SplashMessageComponent splash;
    splash.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    juce::AttributedString text;
    text.append ("Saved", cmn::getAppLookAndFeel().font, juce::Colours::black);
    splash.showMessage (text, 0);

    EXPECT_TRUE (splash.isVisible());
    EXPECT_EQ (splash.getWidth(), splash.getContentBounds().getWidth() + 16);
    pvl::test::runMessageLoopFor (300);
    EXPECT_TRUE (splash.isVisible()) << "no expiry";

    mouse::click (clickTarget, { 50, 50 });
    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! splash.isVisible(); }, 5000));
    EXPECT_EQ (splash.getAlpha(), 1.0f) << "a click hides it without fading";

    // Shown off screen, clicks never reach it.
    cmn::SplashMessageComponent hidden;
    hidden.showMessage (text, 0);
    mouse::click (clickTarget, { 50, 50 });
    pvl::test::runMessageLoopFor (200);
    EXPECT_TRUE (hidden.isVisible());
    hidden.dismiss (false);
    EXPECT_FALSE (hidden.isVisible());

    splash.removeFromDesktop();
}

TEST (SplashMessageComponent, AnExpiredMessageFadesOut)
{
    useTheme (false);
    cmn::SplashMessageComponent splash;
    splash.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    juce::AttributedString text;
    text.append ("Saved", cmn::getAppLookAndFeel().font, juce::Colours::black);
    splash.fadeOutMs = 100;
    splash.showMessage (text, 50);

    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! splash.isVisible(); }, 5000));
    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 5000));
    splash.removeFromDesktop();
}

TEST (PopupMenuButton, KeepsTheArrowBoxAtTheRightEnd)
{
    useTheme (false);
    ContentRecorder button;
    button.setButtonText ("Choose");
    button.setSize (100, 24);
    renderComponent (button, juce::Colours::white);
    ASSERT_EQ (button.areas.size(), 1);
    EXPECT_EQ (button.areas[0], juce::Rectangle<int> (0, 0, 76, 24));

    button.setButtonText ({});
    button.areas.clear();
    renderComponent (button, juce::Colours::white);
    EXPECT_TRUE (button.areas.isEmpty()) << "without text, a button that is not square draws only its background";

    button.setSize (24, 24);
    renderComponent (button, juce::Colours::white);
    ASSERT_EQ (button.areas.size(), 1);
    EXPECT_EQ (button.areas[0], juce::Rectangle<int> (0, 0, 0, 24));
}
