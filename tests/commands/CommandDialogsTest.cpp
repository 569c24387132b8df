#include "CommandTestSupport.h"

#include "app/Version.h"
#include "commands/app/SarnQuickStartWizard.h"
#include "commands/app/VornTrackSetPresetAction.h"
#include "commands/dialogs/ApplyOptionsDialog.h"
#include "commands/dialogs/SarnQuickStartEditorPage1.h"
#include "commands/dialogs/SarnQuickStartEditorPage2.h"
#include "commands/dialogs/SarnQuickStartEditorPage3.h"
#include "commands/dialogs/SarnQuickStartEditorPage4.h"
#include "commands/dialogs/SarnQuickStartEditorPage5.h"
#include "commands/dialogs/StrokeDurationDialog.h"
#include "support/TestHelpers.h"
#include "ui/CallOutDialog.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace pvl::test::ui;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace command_dialogs_test
{
    using namespace pvl;

    std::vector<std::unique_ptr<SarnQuickStartPage>> makePages()
    {
        std::vector<std::unique_ptr<SarnQuickStartPage>> pages;
        pages.push_back (std::make_unique<SarnQuickStartEditorPage1>());
        pages.push_back (std::make_unique<SarnQuickStartEditorPage2>());
        pages.push_back (std::make_unique<SarnQuickStartEditorPage3>());
        pages.push_back (std::make_unique<SarnQuickStartEditorPage4>());
        pages.push_back (std::make_unique<SarnQuickStartEditorPage5>());
        return pages;
    }

    /** The two command dialogs and the five quick-start pages in both themes. */
    class CommandDialogPictures : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override                           { useTheme (GetParam()); }

        juce::Colour background() const                 { return theme (GetParam()).windowBackgroundColour; }
        juce::String golden (const juce::String& name) const { return "command_" + name + "_" + themeName (GetParam()); }
    };

    TEST_P (CommandDialogPictures, ApplyOptionsAndStrokeDialogs)
    {
        ApplyOptionsDialog options (nullptr, "Tempo");
        options.setOption (ApplyOptionsDialog::tillEndOfSong);
        options.updateSize();
        EXPECT_TRUE (matchesGolden (renderComponent (options, background()), golden ("apply_options")));

        StrokeDurationDialog stroke (nullptr, "Brush downstroke");
        stroke.setDuration (Duration (Duration::sixteenth));
        stroke.updateSize();
        EXPECT_TRUE (matchesGolden (renderComponent (stroke, background()), golden ("stroke_duration")));
    }

    TEST_P (CommandDialogPictures, QuickStartPages)
    {
        auto pages = makePages();

        for (size_t i = 0; i < pages.size(); ++i)
        {
            auto& page = *pages[i];
            page.setSize (760, 400);              // about the size the wizard gives its pages
            EXPECT_TRUE (matchesGolden (renderComponent (page, background()), golden ("quickstart_page" + juce::String (i + 1))));
        }
    }

    INSTANTIATE_TEST_SUITE_P (Themes, CommandDialogPictures, ::testing::Values (false, true),
                              [] (const auto& info) { return std::string (themeName (info.param)); });

    //==============================================================================
    TEST (ApplyOptionsDialog, ClickedTogglesChooseTheOption)
    {
        useTheme (false);
        ApplyOptionsDialog dialog (nullptr, "Tempo");
        dialog.updateSize();
        TestWindow window (dialog, dialog.getWidth(), dialog.getHeight());

        EXPECT_EQ (dialog.getButtonRow().size(), 2);
        EXPECT_EQ (dialog.getGroup().getText(), "Apply Options: ");
        EXPECT_EQ (dialog.getOption(), ApplyOptionsDialog::toWholeSong);     // nothing on yet
        dialog.setOption (7);
        EXPECT_EQ (dialog.getOption(), ApplyOptionsDialog::toWholeSong);
        EXPECT_FALSE (dialog.getWholeSongToggle().getToggleState());

        struct Click { juce::ToggleButton& toggle; int option; };

        for (const auto& c : { Click { dialog.getSelectionToggle(), 1 }, Click { dialog.getNextValueToggle(), 4 },
                               Click { dialog.getEndOfSongToggle(), 3 }, Click { dialog.getWholeSongToggle(), 2 } })
        {
            SCOPED_TRACE (c.toggle.getButtonText());
            mouse::click (c.toggle, { 8, c.toggle.getHeight() / 2 });
            pvl::test::runMessageLoopFor (20);
            EXPECT_EQ (dialog.getOption(), c.option);
            EXPECT_TRUE (c.toggle.getToggleState());
        }

        dialog.setOption (4);
        dialog.setOption (1);
        EXPECT_EQ (dialog.getOption(), 1);
        EXPECT_FALSE (dialog.getNextValueToggle().getToggleState());
        EXPECT_FALSE (dialog.getWholeSongToggle().getToggleState());
    }

    TEST (ApplyOptionsDialog, LayoutStacksTheTogglesAndMovesTheAreaBelowTheGroup)
    {
        ApplyOptionsDialog dialog (nullptr, "Tempo");

        juce::Rectangle<int> area (10, 20, 200, 500);
        dialog.layoutOptions (area, 24, 6, 4);
        EXPECT_EQ (dialog.getSelectionToggle().getBounds(), juce::Rectangle<int> (16, 44, 188, 24));
        EXPECT_EQ (dialog.getNextValueToggle().getBounds(), juce::Rectangle<int> (16, 72, 188, 24));
        EXPECT_EQ (dialog.getWholeSongToggle().getBounds(), juce::Rectangle<int> (16, 100, 188, 24));
        EXPECT_EQ (dialog.getEndOfSongToggle().getBounds(), juce::Rectangle<int> (16, 128, 188, 24));
        EXPECT_EQ (dialog.getGroup().getBounds(), juce::Rectangle<int> (10, 20, 200, 136));
        EXPECT_EQ (area, juce::Rectangle<int> (10, 156, 200, 500));

        juce::Rectangle<int> empty (10, 20, 200, 0);
        dialog.layoutOptions (empty, 24, 6, 4);
        EXPECT_EQ (empty.getY(), 20);
        EXPECT_EQ (dialog.getSelectionToggle().getHeight(), 0);
        EXPECT_EQ (dialog.getEndOfSongToggle().getHeight(), 0);
        EXPECT_EQ (dialog.getGroup().getHeight(), 0);

        juce::Rectangle<int> narrow (0, 0, 8, 50);                      // rows take what is left
        dialog.layoutOptions (narrow, 24, 6, 4);
        EXPECT_EQ (dialog.getSelectionToggle().getBounds(), juce::Rectangle<int> (6, 24, 0, 24));
        EXPECT_EQ (dialog.getNextValueToggle().getHeight(), 0);
        EXPECT_EQ (narrow.getY(), 50);
    }

    TEST (StrokeDurationDialog, TheBoxOffersQuarterToSixtyFourthAndTheKeysPickTheThird)
    {
        useTheme (false);
        StrokeDurationDialog dialog (nullptr, "Brush downstroke");
        dialog.updateSize();
        TestWindow window (dialog, dialog.getWidth(), dialog.getHeight());
        auto& box = dialog.getDurationBox();

        EXPECT_EQ (dialog.getButtonRow().size(), 2);
        ASSERT_EQ (box.getNumItems(), 5);
        EXPECT_EQ (box.getItemText (0), "Quarter");
        EXPECT_EQ (box.getItemText (4), "Sixty Fourth");
        EXPECT_EQ (box.getSelectedId(), 1);

        dialog.setDuration (Duration (Duration::half));                 // not offered: nothing selected
        EXPECT_EQ (box.getSelectedId(), 0);
        EXPECT_EQ (dialog.getDuration().getValue(), Duration::quarter);

        dialog.setDuration (Duration (Duration::quarter));
        box.grabKeyboardFocus();
        pvl::test::runMessageLoopFor (20);
        pressKey (box, juce::KeyPress (juce::KeyPress::downKey));
        pressKey (box, juce::KeyPress (juce::KeyPress::downKey));
        pvl::test::runMessageLoopFor (20);
        EXPECT_EQ (box.getSelectedId(), 3);
        EXPECT_EQ (dialog.getDuration().getValue(), Duration::sixteenth);

        juce::Rectangle<int> area (0, 10, 100, 200);
        dialog.layoutControls (area, 20, 5, 3);
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (5, 30, 90, 20));
        EXPECT_EQ (dialog.getGroup().getBounds(), juce::Rectangle<int> (0, 10, 100, 46));
        EXPECT_EQ (area.getY(), 56);
    }

    TEST (CommandModalDialog, EscapeClosesTheFxSetEditor)
    {
        auto doc = std::make_shared<pvl::test::TestDoc>();
        doc->getActionManager().runVornTrackEditPresetDialog (-8, 2);

        juce::Component::SafePointer<juce::DialogWindow> window (findOnDesktop<juce::DialogWindow>());
        ASSERT_NE (window.getComponent(), nullptr);
        EXPECT_NE (dynamic_cast<VornTrackSetPresetAction::ModalDialog*> (window->getContentComponent()), nullptr);
        EXPECT_TRUE (window->isCurrentlyModal());

        window->grabKeyboardFocus();
        pvl::test::runMessageLoopFor (20);
        pressKey (*window, juce::KeyPress (juce::KeyPress::escapeKey));
        pvl::test::drainMessages();
        EXPECT_EQ (window.getComponent(), nullptr);
    }

    //==============================================================================
    TEST (SarnQuickStart, PagesCarryTheirTextsAndPictures)
    {
        const auto product = cmn::Version().productName;
        ASSERT_TRUE (product.isNotEmpty());
        auto pages = makePages();

        for (size_t i = 0; i < pages.size(); ++i)
        {
            SCOPED_TRACE (i + 1);
            auto& page = *pages[i];
            ASSERT_TRUE (page.pageImage.has_value());
            EXPECT_TRUE (page.pageImage->isValid());
            EXPECT_FALSE (page.pageText.contains ("_APP_"));
            EXPECT_EQ (page.pageText.contains (product), i == 0 || i == 4);
        }

        EXPECT_TRUE (pages[0]->pageText.startsWith ("Open a tabs by clicking the \"File->Open\" button. The " + product + " can read"));
        EXPECT_EQ (pages[2]->pageText, "Automatic sync will give you a decent result for the audio with a steady rhythm. In some cases, "
                                       "however, you'll need to sync your song manually using the \"Timeline\" panel tools.");
    }

    TEST (SarnQuickStart, TheWizardShowsTheFivePagesUnderItsTitle)
    {
        useTheme (false);
        juce::Component parent;
        parent.setSize (1200, 900);
        TestWindow window (parent, 1200, 900);
        int closes = 0;

        pvl::showQuickStartWizard (&parent, [&closes] { ++closes; });
        auto* wizard = dynamic_cast<SarnQuickStartWizard*> (cmn::QuickStartWizard::getCurrentWizard());
        ASSERT_NE (wizard, nullptr);
        ASSERT_EQ (wizard->pagePanel.getNumPages(), 5);
        EXPECT_NE (dynamic_cast<SarnQuickStartEditorPage1*> (wizard->pagePanel.getPage (0)), nullptr);
        EXPECT_NE (dynamic_cast<SarnQuickStartEditorPage5*> (wizard->pagePanel.getPage (4)), nullptr);

        auto* callOut = wizard->findParentComponentOfClass<cmn::CallOutDialog>();
        ASSERT_NE (callOut, nullptr);
        EXPECT_EQ (callOut->getName(), "Quick Start: How to use " + cmn::Version().productName);

        wizard->closeButton.triggerClick();
        pvl::test::drainMessages();
        EXPECT_EQ (cmn::QuickStartWizard::getCurrentWizard(), nullptr);
        EXPECT_EQ (closes, 1);
    }
}
