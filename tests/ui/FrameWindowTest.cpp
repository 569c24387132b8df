#include "UiDriver.h"
#include "UiTestSupport.h"

#include "app/AppBase.h"
#include "support/TestHelpers.h"
#include "ui/CallOutDialog.h"
#include "ui/FloatingWindow.h"
#include "ui/FrameWndBase.h"

using namespace pvl::test;
using namespace pvl::test::ui;

namespace frame_window_test
{
    using Rect = juce::Rectangle<int>;

    /** An app-global object whose main settings hold a chosen stored window position. */
    struct PositionApp : cmn::AppBase
    {
        explicit PositionApp (const juce::String& stored)
        {
            juce::PropertiesFile::Options options;
            options.applicationName = "frame_window_test";
            options.filenameSuffix = "settings";
            options.folderName = "frame_window_test";
            settings = std::make_unique<juce::PropertiesFile> (options);
            settings->setValue (windowPositionKey, stored);
        }

        int getResourceCount() const override               { return 0; }
        juce::PropertiesFile* getSettings() override        { return settings.get(); }
        bool systemRequestedQuit() override                 { ++quitRequests; return true; }

        std::unique_ptr<juce::PropertiesFile> settings;
        int quitRequests = 0;
    };

    struct PositionScope
    {
        explicit PositionScope (const juce::String& stored) : app (stored)  { cmn::AppGlobalHook::setInstance (&app); }
        ~PositionScope()                                                      { cmn::AppGlobalHook::setInstance (nullptr); }
        PositionApp app;
    };

    /** The child process's side of the on-screen cases: its settings and expectation come in
        the environment, the answer is its exit code. */
    constexpr const char* childCaseVariable = "PVL_FRAME_WINDOW_CASE";
    constexpr const char* childTitle = "Frame window placement";

    struct XwininfoGeometry
    {
        int x = -1, y = -1, width = -1, height = -1;
        juce::String text;
    };

    /** The window's geometry as the X server reports it (xwininfo's tree of the root window:
        "<id> "<title>": ()  WxH+x+y  +absX+absY"). */
    XwininfoGeometry readWithXwininfo (const juce::String& title)
    {
        juce::ChildProcess xwininfo;
        XwininfoGeometry g;

        if (! xwininfo.start (juce::StringArray { "xwininfo", "-root", "-tree" }))
            return g;

        g.text = xwininfo.readAllProcessOutput();

        for (auto& line : juce::StringArray::fromLines (g.text))
        {
            if (! line.contains ("\"" + title + "\""))
                continue;

            juce::StringArray tokens;
            tokens.addTokens (line.fromLastOccurrenceOf (")", false, false), " ", {});
            tokens.removeEmptyStrings();

            if (tokens.size() < 2)
                break;

            const auto size = tokens[0].upToFirstOccurrenceOf ("+", false, false);
            g.width = size.upToFirstOccurrenceOf ("x", false, false).getIntValue();
            g.height = size.fromFirstOccurrenceOf ("x", false, false).getIntValue();

            const auto absolute = tokens[1].replace ("+-", "-").replace ("+", " ").trim();
            juce::StringArray xy;
            xy.addTokens (absolute, " ", {});
            g.x = xy[0].getIntValue();
            g.y = xy[1].getIntValue();
            break;
        }

        return g;
    }

    /** Starts a virtual X server with a screen of the given size; stops it when destroyed. */
    struct VirtualScreen
    {
        VirtualScreen (int width, int height)
        {
            const juce::StringArray args { "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                                           juce::String (width) + "x" + juce::String (height) + "x24" };

            if (! server.start (args, juce::ChildProcess::wantStdOut))
                return;

            juce::String number;
            char c = 0;

            while (server.readProcessOutput (&c, 1) == 1 && c != '\n')
                number << c;

            if (number.trim().containsOnly ("0123456789") && number.trim().isNotEmpty())
                display = ":" + number.trim();
        }

        ~VirtualScreen()    { server.kill(); }

        juce::ChildProcess server;
        juce::String display;
    };
}

using namespace frame_window_test;

//==============================================================================
TEST (FrameWndBase, StoredPositionsArePlacedPulledOnScreenOrRefused)
{
    const juce::Array<Rect> single { Rect (0, 0, 1920, 1040) };
    const juce::Array<Rect> pair { Rect (0, 0, 1920, 1040), Rect (1920, 0, 1280, 1024) };

    struct Case { const char* stored; const juce::Array<Rect>* areas; bool placed, maximised; Rect bounds, rectangle; };
    const Case cases[] = {
        { "5000 5000 800 600",       &single, true,  false, { 1120, 440, 800, 600 }, { 1120, 440, 800, 600 } },
        { "100 120 800 600",         &single, true,  false, { 100, 120, 800, 600 },  { 100, 120, 800, 600 } },
        { "fs 10 10 800 600",        &single, true,  true,  { 0, 0, 1920, 1040 },    { 10, 10, 800, 600 } },
        { "FS\t10\n10 800\r600",     &single, true,  true,  { 0, 0, 1920, 1040 },    { 10, 10, 800, 600 } },
        { "-5000 -300 3000 2000",    &single, true,  false, { 0, 0, 1920, 1040 },    { 0, 0, 1920, 1040 } },
        { "1880 1000 100 100",       &single, true,  false, { 1880, 1000, 100, 100 }, { 1880, 1000, 100, 100 } },   // 1600 px visible: stays
        { "1910 1030 100 100",       &single, true,  false, { 1820, 940, 100, 100 }, { 1820, 940, 100, 100 } },     // 100 px: pulled in
        { "2500 100 800 600",        &pair,   true,  false, { 2500, 100, 800, 600 }, { 2500, 100, 800, 600 } },
        { "9000 100 800 600",        &pair,   true,  false, { 2400, 100, 800, 600 }, { 2400, 100, 800, 600 } },
        { "10 20 30",                &single, false, false, {}, {} },
        { "10 20 0 600",             &single, false, false, {}, {} },
        { "10 20 800 -1",            &single, false, false, {}, {} },
        { "fs 10 20 800 600 7",      &single, false, true,  {}, {} },
        { "",                        &single, false, false, {}, {} },
        { "2147483000 0 2000 100",   &single, false, false, {}, {} },       // numbers beyond the cap
        { "0 0 -2147483648 100",     &single, false, false, {}, {} },
        { "0 0 99999999999999999 1", &single, false, false, {}, {} },
        { "100 100 50000 40000",     &single, true,  false, { 100, 100, 10000, 10000 }, { 100, 100, 10000, 10000 } },
        { "10px 20 800 600",         &single, true,  false, { 10, 20, 800, 600 }, { 10, 20, 800, 600 } },
    };

    for (const auto& c : cases)
    {
        const auto p = cmn::FrameWndBase::computePlacement (c.stored, *c.areas);
        EXPECT_EQ (p.placed, c.placed) << c.stored;
        EXPECT_EQ (p.maximised, c.maximised) << c.stored;

        if (c.placed)
        {
            EXPECT_EQ (p.bounds, c.bounds) << c.stored;
            EXPECT_EQ (p.rectangle, c.rectangle) << c.stored;
        }
    }
}

TEST (FrameWndBase, StoresItsPositionClosesIntoAQuitRequestAndLimitsOnlyTheUsersDrag)
{
    useTheme (false);
    PositionScope scope ("100 80 800 600");
    auto client = std::make_shared<TestClientWindow> (false);

    {
        cmn::FrameWndBase frame ("Frame", client);
        EXPECT_EQ (frame.getContentComponent(), client.get());
        EXPECT_EQ (frame.getScreenBounds(), Rect (100, 80, 800, 600));

        auto* limits = frame.getConstrainer();
        ASSERT_NE (limits, nullptr);
        const auto main = cmn::AppBase::getMainDisplayArea();
        EXPECT_EQ (limits->getMinimumWidth(), juce::jmin (1024, main.getWidth()));
        EXPECT_EQ (limits->getMinimumHeight(), juce::jmin (640, main.getHeight()));
        EXPECT_EQ (limits->getMaximumWidth(), 10000);
        EXPECT_EQ (limits->getMaximumHeight(), 10000);

        // A drag of the right edge is held to the minimum width.
        Rect dragged (100, 80, 300, 600);
        limits->checkBounds (dragged, frame.getBounds(), main, false, false, false, true);
        EXPECT_EQ (dragged.getWidth(), juce::jmin (1024, main.getWidth()));

        frame.closeButtonPressed();
        EXPECT_EQ (scope.app.quitRequests, 1);

        frame.setBounds (150, 90, 900, 650);
    }

    EXPECT_EQ (scope.app.getSettings()->getValue (cmn::AppBase::windowPositionKey), "150 90 900 650");
    EXPECT_FALSE (scope.app.getSettings()->needsToBeSaved());
    EXPECT_EQ (client->getParentComponent(), nullptr);
}

//==============================================================================
TEST (FrameWndBase, PlacesStoredPositionsOnScreensOfTheirSize)
{
    // Each case runs in a child process of this test program, on its own virtual screen; the
    // window's place is read back from the X server with xwininfo.
    struct Case { int screenWidth, screenHeight; const char* stored; XwininfoGeometry expected; };
    const Case cases[] = {
        { 1920, 1040, "5000 5000 800 600", { 1120, 440, 800, 600 } },
        { 1920, 1040, "300 200 800 600",   { 300, 200, 800, 600 } },
        { 1280, 720,  "-4000 100 800 600", { 0, 100, 800, 600 } },
        { 1024, 600,  "-4000 -4000 1600 1200", { 0, 0, 1024, 600 } },     // shrunk to the display
    };

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    for (const auto& c : cases)
    {
        VirtualScreen screen (c.screenWidth, c.screenHeight);
        ASSERT_TRUE (screen.display.isNotEmpty()) << "Xvfb did not start";

        const juce::String spec = juce::String (c.stored) + ";" + juce::String (c.expected.x) + " "
                                  + juce::String (c.expected.y) + " " + juce::String (c.expected.width) + " "
                                  + juce::String (c.expected.height);

        // An argument vector, no shell: the variables go in through env.
        juce::ChildProcess child;
        const juce::StringArray args { "env", "DISPLAY=" + screen.display, juce::String (childCaseVariable) + "=" + spec,
                                       self, "--gtest_filter=FrameWndBase.ChildPlacesItsWindow" };
        ASSERT_TRUE (child.start (args));
        const auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (generousTimeoutMs);
        EXPECT_EQ (child.getExitCode(), 0u) << c.stored << "\n" << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    }
}

TEST (FrameWndBase, ChildPlacesItsWindow)
{
    const auto spec = juce::SystemStats::getEnvironmentVariable (childCaseVariable, {});

    if (spec.isEmpty())
        GTEST_SKIP() << "runs as the child of PlacesStoredPositionsOnScreensOfTheirSize";

    useTheme (false);
    PositionScope scope (spec.upToFirstOccurrenceOf (";", false, false));
    auto client = std::make_shared<TestClientWindow> (false);
    cmn::FrameWndBase frame (childTitle, client);

    juce::StringArray expectedTokens;
    expectedTokens.addTokens (spec.fromFirstOccurrenceOf (";", false, false), " ", {});
    const XwininfoGeometry expected { expectedTokens[0].getIntValue(), expectedTokens[1].getIntValue(),
                                      expectedTokens[2].getIntValue(), expectedTokens[3].getIntValue() };

    XwininfoGeometry seen;
    const bool matched = runMessageLoopUntil ([&]
    {
        seen = readWithXwininfo (childTitle);
        return seen.x == expected.x && seen.y == expected.y && seen.width == expected.width && seen.height == expected.height;
    }, 10000);

    EXPECT_TRUE (matched) << "xwininfo: " << seen.x << " " << seen.y << " " << seen.width << " " << seen.height << "\n" << seen.text;
}

//==============================================================================
TEST (FloatingWindow, HidesAndShowsAsAGroupCountingTheHidesStillToUndo)
{
    useTheme (false);
    cmn::FloatingWindow shown ("Shown", juce::Colours::grey, 0), neverShown ("Never", juce::Colours::grey, 0);
    shown.setVisible (true);
    EXPECT_EQ (shown.getHideCount(), 0);
    EXPECT_EQ (neverShown.getHideCount(), 1);

    struct Step { bool hide; bool shownVisible; int shownCount; int neverCount; };
    const Step steps[] = {
        { true,  false, 1, 2 },
        { true,  false, 2, 3 },
        { false, false, 1, 2 },     // one showAll is not enough after two hides
        { false, true,  0, 1 },
        { false, true,  0, 0 },     // a visible window keeps count 0; a hidden one at 1 comes back
    };

    for (const auto& s : steps)
    {
        if (s.hide)
            cmn::FloatingWindow::hideAll();
        else
            cmn::FloatingWindow::showAll();

        EXPECT_EQ (shown.isVisible(), s.shownVisible);
        EXPECT_EQ (shown.getHideCount(), s.shownCount);
        EXPECT_EQ (neverShown.getHideCount(), s.neverCount);
        EXPECT_EQ (neverShown.isVisible(), s.neverCount == 0);
    }

    // Hidden by its user, a window comes back with the next showAll.
    neverShown.setVisible (false);
    shown.setVisible (false);
    EXPECT_EQ (shown.getHideCount(), 1);
    cmn::FloatingWindow::showAll();
    EXPECT_TRUE (shown.isVisible());
    EXPECT_EQ (cmn::FloatingWindow::getNumFloatingWindows(), 2);
}

TEST (FrameWndBase, AMaximisedPositionReturnsToItsRectangleWhenRestored)
{
    useTheme (false);
    PositionScope scope ("fs 10 10 800 600");
    auto client = std::make_shared<TestClientWindow> (false);
    cmn::FrameWndBase frame ("Maximised", client);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return frame.isFullScreen() && frame.getStoredWindowState() == "fs 10 10 800 600"; }))
        << frame.getStoredWindowState();

    frame.setFullScreen (false);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return frame.getBounds() == Rect (10, 10, 800, 600); }))
        << frame.getBounds().toString();
    EXPECT_EQ (frame.getStoredWindowState(), "10 10 800 600");
}

TEST (FloatingWindow, HidingAllDismissesTheOpenCallOuts)
{
    useTheme (false);
    auto* content = new juce::Component();
    content->setSize (120, 80);
    cmn::CallOutDialog::launchAsync ({}, content, { 300, 300, 30, 20 }, nullptr);
    ASSERT_NE (findOnDesktop<cmn::CallOutDialog>(), nullptr);

    cmn::FloatingWindow::hideAll();
    ASSERT_TRUE (runMessageLoopUntil ([] { return findOnDesktop<cmn::CallOutDialog>() == nullptr; }));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    cmn::FloatingWindow::showAll();
}
