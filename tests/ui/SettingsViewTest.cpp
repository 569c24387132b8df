#include "UiDriver.h"
#include "UiTestSupport.h"

#include "ui/ClientWndBase.h"
#include "ui/FloatingWindow.h"
#include "support/TestHelpers.h"
#include "ui/LobbyPageScrolled.h"
#include "ui/LobbySheetBase.h"
#include "ui/LobbyViewBase.h"

using namespace pvl::test::ui;
using pvl::test::runMessageLoopFor;
using pvl::test::runMessageLoopUntil;

namespace settings_view_test
{
    /** Records the calls the view makes into its main window. */
    struct RecordingClient : TestClientWindow
    {
        RecordingClient() : TestClientWindow (false) {}
        void requestQuit() override         { calls.add ("quit"); }
        void runSettingsAction1() override  { calls.add ("action1"); }
        void runSettingsAction2() override  { calls.add ("action2"); }
        juce::StringArray calls;
    };

    struct PlainPage : cmn::LobbyPageBase
    {
        PlainPage (int id, const juce::String& name) : cmn::LobbyPageBase (id, nullptr, name) {}
    };

    /** A view with a single page, two page groups (one with a browse button, one holding a text
        field), an action entry and the exit entry. */
    struct TestView : cmn::LobbyViewBase
    {
        explicit TestView (RecordingClient& c) : client (c) {}

        void createSheets (int, cmn::ClientWndBase*) override
        {
            addSheet (new PlainPage (10, "General"));

            options = new cmn::LobbySheetBase (20, this, "Options", 0);
            options->addPage ("Audio...", new PlainPage (1, "A"));
            options->addPage ({}, new PlainPage (2, "Shortcut keys..."));
            options->addPage ("Something with a much longer name", new PlainPage (3, "C"));
            options->selectPage (0);
            addSheet (options);

            files = new cmn::LobbySheetBase (30, this, "Open", 1);
            files->addPage ("Recent", new PlainPage (1, "R"));
            textPage = new PlainPage (2, "Text");
            textPage->addAndMakeVisible (editor);
            editor.setBounds (10, 10, 200, 30);
            files->addPage ("Typing", textPage);
            addSheet (files);

            addSheet (new PlainPage (actionSheetId1, "Act"));
            addExitPage();
        }

        void closeRequested() override      { client.calls.add ("close"); }

        bool browseRequested (bool flag1, bool flag2) override
        {
            client.calls.add ("browse " + juce::String ((int) flag1) + juce::String ((int) flag2));
            return true;
        }

        RecordingClient& client;
        cmn::LobbySheetBase* options = nullptr;
        cmn::LobbySheetBase* files = nullptr;
        PlainPage* textPage = nullptr;
        juce::TextEditor editor;
    };

    struct ViewFixture
    {
        ViewFixture()
        {
            client.setBounds (0, 0, 1000, 700);
            window = std::make_unique<TestWindow> (client, 1000, 700);
            client.addAndMakeVisible (view);
            view.setBounds (client.getLocalBounds());
            view.initialise (20, 0, &client);
            runMessageLoopFor (30);
        }

        juce::String shownSheet()   { return view.getCurrentSheet() != nullptr ? view.getCurrentSheet()->getName() : juce::String(); }

        RecordingClient client;
        TestView view { client };
        std::unique_ptr<TestWindow> window;
    };
}

using namespace settings_view_test;

TEST (LobbyViewBase, ShowSheetPageFollowsTheSelectionRules)
{
    useTheme (false);
    ViewFixture f;
    EXPECT_EQ (f.shownSheet(), "Options");
    EXPECT_EQ (f.view.options->currentIndex, 0);

    struct Case { int sheetId; int pageId; const char* sheet; int optionsPage; };
    const Case cases[] = {
        { 20, 2,  "Options", 1 },   // a page of a group, by its id
        { 10, 0,  "General", 1 },   // a plain page; the group keeps its page
        { 20, 0,  "Options", 1 },   // page id 0: the group keeps its own page
        { 20, 77, "Options", 1 },   // an unknown page id: likewise
        { 99, 3,  "General", 1 },   // an unknown sheet: the first one, no page chosen
        { 20, 3,  "Options", 2 },
        { 20, 1,  "Options", 2 },   // the first page has index 0, which chooses nothing
    };

    for (const auto& c : cases)
    {
        f.view.showSheetPage (c.sheetId, c.pageId);
        EXPECT_EQ (f.shownSheet(), c.sheet) << c.sheetId << "/" << c.pageId;
        EXPECT_EQ (f.view.options->currentIndex, c.optionsPage) << c.sheetId << "/" << c.pageId;
    }

    // Only the shown sheet is a child; page names lose their dots; the groups share one list width.
    EXPECT_EQ (f.view.options->getPageNames(), juce::StringArray ("Audio", "Shortcut keys", "Something with a much longer name"));
    EXPECT_EQ (f.view.files->listWidth, f.view.options->listWidth);
    EXPECT_GT (f.view.options->listWidth, 100);
    EXPECT_EQ (f.view.getNumSheets(), 5);
    EXPECT_EQ (f.view.getSheet (4)->getName(), "Quit");
    EXPECT_EQ (f.view.getCurrentSheet()->getParentComponent(), &f.view);
    EXPECT_EQ (f.view.getSheet (0)->getParentComponent(), nullptr);
    EXPECT_TRUE (f.view.getBackButton()->isVisible());
    EXPECT_EQ (f.view.getBackButton()->getTooltip(), "Back");
    EXPECT_TRUE (f.client.calls.isEmpty());
}

TEST (LobbyViewBase, TheExitEntryClosesTheViewThenAsksToQuit)
{
    useTheme (false);
    ViewFixture f;
    f.view.getSheetList()->selectRow (4);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return f.client.calls.size() == 2; }));
    EXPECT_EQ (f.client.calls, juce::StringArray ("close", "quit"));
    EXPECT_EQ (f.shownSheet(), "Options");     // never shown itself

    // An action entry leaves the view, then runs the window's hook.
    f.client.calls.clear();
    f.view.getSheetList()->selectRow (3);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return f.client.calls.size() == 2; }));
    EXPECT_EQ (f.client.calls, juce::StringArray ("close", "action1"));
}

TEST (LobbyViewBase, EscapeLeavesTheViewExceptInATextField)
{
    useTheme (false);
    ViewFixture f;
    f.view.showSheetPage (30, 2);
    ASSERT_TRUE (f.view.textPage->isShowing());

    const juce::KeyPress keys[] = { juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::backspaceKey) };

    for (const auto& key : keys)
    {
        f.view.editor.grabKeyboardFocus();
        ASSERT_TRUE (f.view.editor.hasKeyboardFocus (false));
        pressKey (f.view, key);
        EXPECT_FALSE (f.view.keyPressed (key));
        EXPECT_TRUE (f.client.calls.isEmpty()) << key.getTextDescription();

        f.view.setWantsKeyboardFocus (true);
        f.view.grabKeyboardFocus();
        EXPECT_FALSE (f.view.keyPressed (key));     // acts, but never consumes the key
        EXPECT_EQ (f.client.calls, juce::StringArray ("close")) << key.getTextDescription();
        f.client.calls.clear();
    }

    // The back button does the same.
    mouse::click (*f.view.getBackButton(), f.view.getBackButton()->getLocalBounds().getCentre());
    EXPECT_EQ (f.client.calls, juce::StringArray ("close"));
}

TEST (LobbyViewBase, LaysOutHeaderListAndSheet)
{
    useTheme (false);
    ViewFixture f;
    auto& lookAndFeel = theme (false);
    const int s = f.view.headerSize;

    EXPECT_EQ (f.view.getBackButton()->getBounds(), juce::Rectangle<int> (s / 2, s / 4, s, s));
    EXPECT_EQ (f.view.getSheetList()->getY(), s / 4 + s * 5 / 4);
    EXPECT_EQ (f.view.getSheetList()->getWidth(), f.view.listWidth);
    EXPECT_GE (f.view.listWidth, s);
    EXPECT_EQ (f.view.getCurrentSheet()->getX(), f.view.listWidth + cmn::uiScaleX (0.75f));
    EXPECT_EQ (f.view.getCurrentSheet()->getY(), s * 6 / 4);
    EXPECT_EQ (f.view.getSheetList()->getRowHeight(), juce::roundToInt ((float) lookAndFeel.lineHeight * 2.8f));

    // A group with a browse button sizes its list to its rows and puts the button a gap below.
    f.view.showSheetPage (30, 0);
    auto* files = f.view.files;
    EXPECT_EQ (files->pageList.getHeight(), 2 * files->pageList.getRowHeight());
    ASSERT_NE (files->browseButton, nullptr);
    EXPECT_EQ (files->browseButton->getY(), files->pageList.getBottom() + files->browseGap);
    EXPECT_TRUE (files->browseButton->ownerFlag1);
    EXPECT_FALSE (files->browseButton->ownerFlag2);

    // Its click goes to the view with the button's flags, or to onBrowse with the selected row.
    mouse::click (*files->browseButton, files->browseButton->getLocalBounds().getCentre());
    EXPECT_EQ (f.client.calls, juce::StringArray ("browse 10"));
    EXPECT_TRUE (files->pageList.hasKeyboardFocus (true));

    int browsedRow = -1;
    files->onBrowse = [&] (int row) { browsedRow = row; };
    files->selectPage (1);
    mouse::click (*files->browseButton, files->browseButton->getLocalBounds().getCentre());
    EXPECT_EQ (browsedRow, 1);
    EXPECT_EQ (f.client.calls.size(), 1);
}

TEST (LobbySheetListBox, UpdatesOnceAtTheFirstPaintAndATransparentOneDrawsNothing)
{
    useTheme (false);

    struct Rows : juce::ListBoxModel
    {
        int getNumRows() override { ++asked; return 0; }
        void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
        int asked = 0;
    };

    for (bool transparent : { false, true })
    {
        Rows rows;
        cmn::LobbySheetListBox list;
        list.transparent = transparent;
        list.setModel (&rows);
        list.setSize (100, 60);
        list.setOpaque (true);
        list.colourChanged();

        if (transparent)
            EXPECT_FALSE (list.isOpaque());
        else
            list.setOpaque (true);

        rows.asked = 0;
        EXPECT_FALSE (list.isContentUpdated());
        const auto first = renderComponent (list, juce::Colours::magenta);
        EXPECT_TRUE (list.isContentUpdated());
        const int afterFirst = rows.asked;
        EXPECT_GT (afterFirst, 0);
        renderComponent (list, juce::Colours::magenta);
        EXPECT_EQ (rows.asked, afterFirst) << "a later paint updates the content again";

        const auto centre = first.getPixelAt (50, 30);

        if (transparent)
            EXPECT_EQ (centre, juce::Colours::magenta);
        else
            EXPECT_EQ (centre, theme (false).buttonColour);

        list.setModel (nullptr);
    }
}

TEST (LobbyViewBase, HidesFloatingWindowsWhileItExists)
{
    useTheme (false);
    cmn::FloatingWindow shown ("Shown", juce::Colours::grey, 0), hidden ("Hidden", juce::Colours::grey, 0);
    shown.setVisible (true);

    {
        ViewFixture f;
        EXPECT_TRUE (f.view.hasFloatingWindowsGuard());
        EXPECT_FALSE (shown.isVisible());
        EXPECT_FALSE (hidden.isVisible());
    }

    EXPECT_TRUE (shown.isVisible());
    EXPECT_FALSE (hidden.isVisible());
}
