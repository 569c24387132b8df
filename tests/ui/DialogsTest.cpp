#include "UiDriver.h"
#include "UiTestSupport.h"

#include "app/AppBase.h"
#include "ui/ClientWndBase.h"
#include "support/TestHelpers.h"
#include "ui/CallOutDialog.h"
#include "ui/FullClientDialog.h"
#include "ui/HelpCalloutComp.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool
#undef Status
#undef None
#undef KeyPress
#undef Font
#undef Time
#undef Drawable

using namespace pvl::test::ui;
using pvl::test::runMessageLoopFor;
using pvl::test::runMessageLoopUntil;

namespace dialogs_test
{
    /** The least app-global object: a main window that can be minimised. */
    struct DialogsTestApp : cmn::AppBase
    {
        int getResourceCount() const override { return 0; }

        std::unique_ptr<juce::TopLevelWindow> createMainWindow (const juce::String&) override
        {
            auto window = std::make_unique<juce::DocumentWindow> ("Main", juce::Colours::grey, juce::DocumentWindow::allButtons);
            window->setBounds (100, 100, 400, 300);
            return window;
        }
    };

    /** Counts the clicks it receives. */
    struct ClickCounter : juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override { ++clicks; }
        int clicks = 0;
    };

    juce::Component* makeContent (int w, int h)
    {
        auto* c = new juce::Component();
        c->setSize (w, h);
        return c;
    }

    /** The test display has no window manager, so the atom a window manager marks minimised windows
        with does not exist; JUCE looks it up once when it opens the display, so it is made first.
        The connection stays open: the display server forgets its atoms when its last client goes. */
    ::Display* const wmStateDisplay = []
    {
        auto* display = XOpenDisplay (nullptr);

        if (display != nullptr)
        {
            XInternAtom (display, "WM_STATE", False);
            XSync (display, False);
        }

        return display;
    }();

    const bool wmStateAtomMade = wmStateDisplay != nullptr;

    /** What a window manager does when it minimises a window. */
    void markIconic (juce::Component& window)
    {
        auto* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        const auto wmState = XInternAtom (display, "WM_STATE", False);
        long state[2] = { IconicState, 0 };
        XChangeProperty (display, (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle(), wmState, wmState,
                         32, PropModeReplace, reinterpret_cast<unsigned char*> (state), 2);
        XSync (display, False);
        XCloseDisplay (display);
    }

    int modalCount()    { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

    void closeAllModals()
    {
        for (int i = 0; i < 50 && modalCount() > 0; ++i)
        {
            if (auto* c = juce::ModalComponentManager::getInstance()->getModalComponent (0))
                c->exitModalState (0);

            runMessageLoopFor (5);
        }
    }
}

using namespace dialogs_test;

//==============================================================================
TEST (CallOutDialog, PlacesItselfOnTheSideThatFitsBest)
{
    useTheme (false);

    struct PlacementCase
    {
        const char* name;
        juce::Rectangle<int> target;
        int contentWidth, contentHeight;
        bool arrow;
        juce::Point<float> tip;
        juce::Rectangle<int> bounds;   // empty: only the side is checked through the tip
    };

    // Parent 800 × 600, no title: the dialog is content + 40 in each direction.
    const PlacementCase cases[] =
    {
        { "empty target: centred",     {},                       100, 60,  false, {},           { 330, 250, 140, 100 } },
        { "room everywhere: below",    { 380, 280, 40, 40 },     100, 60,  true,  { 400, 320 }, { 330, 316, 140, 100 } },
        { "tall content: right",       { 380, 280, 40, 40 },     60,  140, true,  { 420, 300 }, { 416, 210, 100, 180 } },
        { "bottom edge: above",        { 380, 560, 40, 40 },     100, 60,  true,  { 400, 560 }, { 330, 464, 140, 100 } },
        { "right edge, tall: left",    { 760, 280, 40, 40 },     60,  140, true,  { 760, 300 }, { 664, 210, 100, 180 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component parent;
        parent.setSize (800, 600);
        juce::Component content;
        content.setSize (c.contentWidth, c.contentHeight);

        {
            cmn::CallOutDialog dialog ({}, content, c.target, &parent);
            EXPECT_EQ (dialog.hasArrow(), c.arrow);
            EXPECT_EQ (dialog.getBounds(), c.bounds);
            EXPECT_EQ (content.getPosition(), juce::Point<int> (20, 20));

            if (c.arrow)
            {
                EXPECT_EQ (dialog.getArrowTip(), c.tip);
            }

            EXPECT_EQ (parent.getChildComponent (parent.getNumChildComponents() - 1), &dialog);
        }
    }
}

TEST (CallOutDialog, ATitleReservesALineAboveTheContentAndClicksOnTheShadowMissIt)
{
    useTheme (false);
    juce::Component parent;
    parent.setSize (800, 600);
    juce::Component content;
    content.setSize (100, 60);

    cmn::CallOutDialog dialog ("Title", content, { 380, 280, 40, 40 }, &parent);
    const int t = (int) std::round (1.2f * cmn::getAppLookAndFeel().getBoldFont().getHeight());
    EXPECT_EQ (dialog.getTitleHeight(), t);
    EXPECT_EQ (content.getPosition(), juce::Point<int> (20, 20 + t));
    EXPECT_EQ (dialog.getHeight(), 60 + t + 40);
    EXPECT_EQ (dialog.getDismissButton().getRight(), dialog.getWidth() - 20);
    EXPECT_EQ (dialog.getDismissButton().getTooltip(), "Dismiss");

    EXPECT_TRUE (dialog.hitTest (dialog.getWidth() / 2, dialog.getHeight() / 2));
    EXPECT_FALSE (dialog.hitTest (2, 2));    // the shadow margin
}

TEST (HelpCalloutComp, IsAsHighAsItsLinesPlusTheMargins)
{
    useTheme (false);
    cmn::HelpCalloutComp help ("one\r\ntwo\nthree");
    ASSERT_EQ (help.getLines().size(), 3);
    EXPECT_EQ (help.getHeight(), 3 * help.getLineHeight() + 20);
    EXPECT_EQ (help.getLineHeight(), juce::roundToInt (cmn::getAppLookAndFeel().getFont().getHeight() + 0.5f));
    EXPECT_GE (help.getWidth(), (int) cmn::getAppLookAndFeel().getFont().getStringWidthFloat ("three") + 20);
}

TEST (CallOutDialog, ADesktopCallOutIgnoresOutsideClicksAtFirstThenLetsThemThrough)
{
    useTheme (false);
    ClickCounter below;
    below.setSize (600, 400);
    TestWindow window (below, 600, 400);
    runMessageLoopFor (20);

    const juce::Rectangle<int> targetLocal (20, 20, 30, 20);
    const auto targetOnScreen = below.localAreaToGlobal (targetLocal);

    // An outside click inside the guard time only brings the call-out to the front.
    cmn::CallOutDialog::launchAsync ({}, makeContent (120, 80), targetOnScreen, nullptr);
    auto* dialog = findOnDesktop<cmn::CallOutDialog>();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->areOutsideClicksSuppressed());
    mouse::click (below, { 500, 350 });
    runMessageLoopFor (20);
    EXPECT_EQ (modalCount(), 1);
    EXPECT_EQ (below.clicks, 0);

    // After the guard a click elsewhere closes it at once and reaches what lies under it.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! dialog->areOutsideClicksSuppressed(); }));
    mouse::click (below, { 500, 350 });
    EXPECT_EQ (modalCount(), 0);
    EXPECT_EQ (below.clicks, 1);
    runMessageLoopFor (20);
    EXPECT_EQ (findOnDesktop<cmn::CallOutDialog>(), nullptr);

    // A click on the target goes through the posted dismiss command and is swallowed.
    cmn::CallOutDialog::launchAsync ({}, makeContent (120, 80), targetOnScreen, nullptr);
    dialog = findOnDesktop<cmn::CallOutDialog>();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! dialog->areOutsideClicksSuppressed(); }));
    mouse::click (below, targetLocal.getCentre());
    EXPECT_EQ (modalCount(), 1);
    EXPECT_TRUE (runMessageLoopUntil ([] { return modalCount() == 0; }));
    EXPECT_EQ (below.clicks, 1);
    closeAllModals();
}

TEST (CallOutDialog, EscapeAndTheDismissButtonCloseItAndANestedCallOutKeepsTheOuterOne)
{
    useTheme (false);
    juce::Component parent;
    parent.setSize (600, 400);
    TestWindow window (parent, 600, 400);
    runMessageLoopFor (20);

    cmn::CallOutDialog::launchAsync ("Outer", makeContent (120, 80), { 100, 100, 20, 20 }, &parent);
    auto* outer = findOnDesktop<cmn::CallOutDialog>();
    ASSERT_NE (outer, nullptr);
    EXPECT_FALSE (outer->areOutsideClicksSuppressed());

    cmn::CallOutDialog::launchAsync ("Inner", makeContent (60, 40), { 400, 300, 10, 10 }, &parent);
    ASSERT_EQ (modalCount(), 2);
    auto* inner = dynamic_cast<cmn::CallOutDialog*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (inner, nullptr);
    EXPECT_TRUE (outer->areOutsideClicksSuppressed());

    // Escape closes the inner one; the outer gets its outside clicks back when the inner is deleted.
    EXPECT_TRUE (inner->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (runMessageLoopUntil ([] { return modalCount() == 1; }));
    runMessageLoopFor (20);
    EXPECT_FALSE (outer->areOutsideClicksSuppressed());

    // The dismiss button closes the outer one through the posted command; a second command that
    // arrives after the dialog is gone does nothing.
    juce::Component::SafePointer<cmn::CallOutDialog> gone (outer);
    outer->getDismissButton().triggerClick();
    cmn::CallOutDialog::dismiss (outer);
    EXPECT_TRUE (runMessageLoopUntil ([] { return modalCount() == 0; }));
    runMessageLoopFor (20);
    EXPECT_EQ (gone, nullptr);
    closeAllModals();
}

TEST (CallOutDialog, MinimisingTheMainWindowClosesCallOutsWithin200Ms)
{
    useTheme (false);
    DialogsTestApp app;
    cmn::AppGlobalHook::setInstance (&app);
    app.initialiseWithCommandLine ({});
    auto* main = app.getMainWindow();
    ASSERT_NE (main, nullptr);
    runMessageLoopFor (50);

    cmn::CallOutDialog::launchAsync ({}, makeContent (100, 50), {}, nullptr);
    ASSERT_EQ (modalCount(), 1);
    runMessageLoopFor (250);
    EXPECT_EQ (modalCount(), 1);

    ASSERT_TRUE (wmStateAtomMade);
    markIconic (*main);
    ASSERT_TRUE (main->getPeer()->isMinimised());

    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (runMessageLoopUntil ([] { return modalCount() == 0; }, 2000));
    EXPECT_LE (juce::Time::getMillisecondCounter() - start, 400u);
    closeAllModals();
    app.closeMainWindow();
}

//==============================================================================
TEST (FullClientDialog, TheVeilIsTheSameGreyForEveryStrength)
{
    useTheme (false);

    for (float veil : { 0.25f, 0.9f, 0.0f })
    {
        SCOPED_TRACE (veil);
        juce::Component parent;
        parent.setSize (400, 300);
        cmn::FullClientDialog::Options options;
        options.veil = veil;
        cmn::FullClientDialog dialog (parent, "Title", makeContent (100, 60), options);

        juce::Image image (juce::Image::ARGB, 400, 300, true);
        {
            juce::Graphics g (image);
            dialog.paint (g);
        }

        const auto corner = image.getPixelAt (2, 2);
        EXPECT_EQ (corner.getAlpha(), veil > 0.0f ? 64 : 0);

        if (veil > 0.0f)
        {
            EXPECT_NEAR (corner.getRed(), 0x80, 1);
        }
    }
}

TEST (FullClientDialog, LaysOutTheContentBelowTheTitleAndKeepsItAwayFromTheEdges)
{
    useTheme (false);
    juce::Component parent;
    parent.setSize (400, 300);
    cmn::FullClientDialog::Options options;
    cmn::FullClientDialog dialog (parent, {}, makeContent (100, 60), options);
    auto& content = *dialog.getContent();
    const int t = juce::roundToInt (1.4f * cmn::getAppLookAndFeel().getBoldFont().getHeight());

    EXPECT_EQ (dialog.getTitleHeight(), t);    // an empty title still reserves the line
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (150, 120, 100, 60));
    EXPECT_EQ (dialog.getFrameArea(), juce::Rectangle<int> (130, 100 - t, 140, t + 100));
    EXPECT_EQ (dialog.getDismissButton().getRight(), content.getRight());
    EXPECT_EQ (dialog.getDismissButton().getBottom(), content.getY());

    // A content bigger than the dialog is kept at (20, 20).
    juce::Component small;
    small.setSize (80, 60);
    cmn::FullClientDialog cramped (small, "T", makeContent (200, 150), options);
    EXPECT_EQ (cramped.getContent()->getPosition(), juce::Point<int> (20, 20));

    // Dragging by the frame cannot take the content left of 20 or above 20.
    TestWindow window (parent, 400, 300);
    runMessageLoopFor (20);
    const juce::Point<int> onTitle (content.getX() + 10, content.getY() - t / 2);
    mouse::moveTo (dialog, onTitle);
    mouse::press (dialog, onTitle);
    mouse::press (dialog, onTitle - juce::Point<int> (60, 60));
    EXPECT_EQ (content.getPosition(), juce::Point<int> (90, 60));
    mouse::press (dialog, onTitle - juce::Point<int> (500, 500));
    mouse::release (dialog, onTitle - juce::Point<int> (500, 500));
    EXPECT_EQ (content.getPosition(), juce::Point<int> (20, 20));
}

TEST (FullClientDialog, WithoutTheDismissButtonEscapeAndOutsideClicksOnlyRaiseIt)
{
    useTheme (false);

    struct FlagCase { bool button, outside, closes; };

    for (auto c : { FlagCase { false, true, false }, FlagCase { true, false, false }, FlagCase { true, true, true } })
    {
        SCOPED_TRACE (juce::String (int (c.button)) + juce::String (int (c.outside)));

        for (int way = 0; way < 2; ++way)
        {
            juce::Component parent;
            parent.setSize (400, 300);
            TestWindow window (parent, 400, 300);
            runMessageLoopFor (10);

            auto dialog = cmn::FullClientDialog::launch (parent, "Form", makeContent (100, 60), c.button, c.outside, 0.25f);
            ASSERT_NE (dialog, nullptr);
            EXPECT_EQ (dialog->getDismissButton().isVisible(), c.button);
            ASSERT_EQ (modalCount(), 1);

            if (way == 0)
                EXPECT_TRUE (pressKey (*dialog, juce::KeyPress (juce::KeyPress::escapeKey)));
            else
                mouse::click (*dialog, { 5, 5 });

            EXPECT_EQ (modalCount(), 1);    // dismissal always goes through a posted command
            runMessageLoopFor (30);
            EXPECT_EQ (modalCount(), c.closes ? 0 : 1);
            EXPECT_EQ (dialog == nullptr, c.closes);
            closeAllModals();
        }
    }

    EXPECT_EQ (cmn::FullClientDialog::launch (*std::make_unique<juce::Component>(), "x", nullptr, true, true, 0.25f), nullptr);
}

TEST (FullClientDialog, CloseModalTakesTheNearestDialogWindowThenCallOutThenFullClientDialog)
{
    useTheme (false);
    juce::Component parent;
    parent.setSize (500, 400);
    TestWindow window (parent, 500, 400);
    runMessageLoopFor (10);

    // A call-out inside a full-client dialog: the call-out closes, the dialog stays.
    juce::Component button;
    auto* form = makeContent (300, 200);
    auto dialog = cmn::FullClientDialog::launch (parent, "Form", form, true, true, 0.25f);
    auto* inCallOut = makeContent (50, 30);
    cmn::CallOutDialog::launchAsync ({}, inCallOut, { 10, 10, 10, 10 }, form);
    ASSERT_EQ (modalCount(), 2);
    cmn::FullClientDialog::closeModal (inCallOut, 1);
    ASSERT_TRUE (runMessageLoopUntil ([] { return modalCount() == 1; }));
    runMessageLoopFor (20);
    EXPECT_NE (dialog, nullptr);

    // A component of the form closes the full-client dialog.
    button.setSize (10, 10);
    form->addAndMakeVisible (button);
    cmn::FullClientDialog::closeModal (&button, 1);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return dialog == nullptr; }));

    // A dialog window ends its modal state with the result.
    juce::DialogWindow dw ("dw", juce::Colours::grey, true);
    auto* inWindow = makeContent (50, 50);
    dw.setContentOwned (inWindow, true);
    dw.setBounds (50, 50, 200, 200);
    dw.setVisible (true);
    int result = -1;
    dw.enterModalState (false, juce::ModalCallbackFunction::create ([&] (int r) { result = r; }));
    cmn::FullClientDialog::closeModal (inWindow, 7);
    runMessageLoopFor (20);
    EXPECT_EQ (result, 7);

    // Outside any dialog, or null: nothing happens.
    juce::Component loose;
    cmn::FullClientDialog::closeModal (&loose, 1);
    cmn::FullClientDialog::closeModal (nullptr, 1);
    closeAllModals();
}

TEST (FullClientDialog, TheAppShowsItOverTheMainClientWindow)
{
    useTheme (false);
    cmn::FullClientDialog::installAppHook();
    DialogsTestApp app;
    cmn::AppGlobalHook::setInstance (&app);
    {
        auto orphan = std::unique_ptr<juce::Component> (makeContent (10, 10));
        EXPECT_FALSE (app.showFullClientDialog ("No client", orphan.get(), true, true, 0.25f));
    }

    TestClientWindow client (true);
    client.setSize (500, 400);
    EXPECT_FALSE (app.showFullClientDialog ("Null", nullptr, true, true, 0.25f));
    EXPECT_TRUE (app.showFullClientDialog ("Form", makeContent (100, 100), true, true, 0.25f));
    auto* dialog = dynamic_cast<cmn::FullClientDialog*> (app.getFullClientDialog());
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getParentComponent(), &client);
    EXPECT_EQ (dialog->getBounds(), client.getLocalBounds());
    cmn::FullClientDialog::dismiss (dialog);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return app.getFullClientDialog() == nullptr; }));
    closeAllModals();
}

TEST (FullClientDialog, WithoutAnInstalledDialogTheAppShowsNothingAndKeepsTheContentWithTheCaller)
{
    useTheme (false);
    cmn::AppBase::setFullClientDialogFactory ({});
    DialogsTestApp app;
    cmn::AppGlobalHook::setInstance (&app);
    TestClientWindow client (true);
    client.setSize (500, 400);

    auto content = std::unique_ptr<juce::Component> (makeContent (100, 100));
    EXPECT_FALSE (app.showFullClientDialog ("Form", content.get(), true, true, 0.25f));
    EXPECT_EQ (app.getFullClientDialog(), nullptr);
    EXPECT_EQ (content->getParentComponent(), nullptr);

    cmn::FullClientDialog::installAppHook();
    EXPECT_TRUE (app.showFullClientDialog ("Form", content.release(), true, true, 0.25f));
    EXPECT_NE (dynamic_cast<cmn::FullClientDialog*> (app.getFullClientDialog()), nullptr);
    closeAllModals();
    cmn::AppGlobalHook::setInstance (nullptr);
}
