#include "UiDriver.h"
#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/CallOutDialog.h"
#include "ui/QuickStartWizard.h"
#include "ui/QuickStartWizardPage.h"

using namespace pvl::test::ui;
using pvl::test::runMessageLoopFor;
using pvl::test::runMessageLoopUntil;

namespace quick_start_test
{
    struct TestWizard : cmn::QuickStartWizard
    {
        TestWizard (int pages, int& closes) : cmn::QuickStartWizard ([&closes] { ++closes; }), numPages (pages) {}

        void createPages (juce::Component*) override
        {
            for (int i = 0; i < numPages; ++i)
            {
                auto* page = new cmn::QuickStartWizardPage();
                page->pageText = "Page " + juce::String (i + 1);
                pagePanel.addPage ("Page", page);
            }
        }

        void dontShowAgainChanged (bool state) override     { stored.add (state); }

        int numPages;
        juce::Array<bool> stored;
    };

    struct WizardFixture
    {
        WizardFixture()
        {
            parent.setSize (1200, 900);
            window = std::make_unique<TestWindow> (parent, 1200, 900);
        }

        ~WizardFixture()
        {
            cmn::QuickStartWizard::closeCurrentWizard();
            runMessageLoopFor (30);
        }

        juce::Component parent;
        std::unique_ptr<TestWindow> window;
    };
}

using namespace quick_start_test;

TEST (QuickStartWizard, AWindowThatCannotShowIsDeletedAndRunsItsOnClose)
{
    useTheme (false);
    WizardFixture f;
    int closes = 0;

    cmn::QuickStartWizard::showWizard (new TestWizard (0, closes), &f.parent, "Empty");
    EXPECT_EQ (cmn::QuickStartWizard::getCurrentWizard(), nullptr);

    juce::Component small;
    small.setSize (100, 100);
    cmn::QuickStartWizard::showWizard (new TestWizard (3, closes), &small, "Too big");
    EXPECT_EQ (cmn::QuickStartWizard::getCurrentWizard(), nullptr);

    runMessageLoopFor (30);
    EXPECT_EQ (closes, 2);
}

TEST (QuickStartWizard, ASecondWindowClosesTheFirstWithoutItsOnClose)
{
    useTheme (false);
    WizardFixture f;
    int firstCloses = 0, secondCloses = 0;

    cmn::QuickStartWizard::showWizard (new TestWizard (3, firstCloses), &f.parent, "Editor");
    auto* first = cmn::QuickStartWizard::getCurrentWizard();
    ASSERT_NE (first, nullptr);
    auto* dialog = first->findParentComponentOfClass<cmn::CallOutDialog>();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Quick Start: Editor");

    cmn::QuickStartWizard::showWizard (new TestWizard (2, secondCloses), &f.parent, "Mixer");
    auto* second = cmn::QuickStartWizard::getCurrentWizard();
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, first);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return findOnDesktop<TestWizard>() == second
                                                   && second->findParentComponentOfClass<cmn::CallOutDialog>() != nullptr; }));
    runMessageLoopFor (50);
    EXPECT_EQ (firstCloses, 0);

    // "Close" closes it and its onClose runs once it is gone.
    mouse::click (second->closeButton, second->closeButton.getLocalBounds().getCentre());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return secondCloses == 1; }));
    EXPECT_EQ (cmn::QuickStartWizard::getCurrentWizard(), nullptr);
    EXPECT_EQ (firstCloses, 0);
}

TEST (QuickStartWizard, PagesAdvanceAndWrapUntilADotIsClicked)
{
    useTheme (false);
    WizardFixture f;
    int closes = 0;
    cmn::QuickStartWizard::showWizard (new TestWizard (3, closes), &f.parent, "Tour");
    auto* wizard = dynamic_cast<TestWizard*> (cmn::QuickStartWizard::getCurrentWizard());
    ASSERT_NE (wizard, nullptr);
    EXPECT_TRUE (wizard->isTimerRunning());
    EXPECT_EQ (wizard->getTimerInterval(), cmn::QuickStartWizard::pageTimerMs);

    for (int expected : { 1, 2, 0 })
    {
        wizard->timerCallback();
        EXPECT_EQ (wizard->pagePanel.getCurrentPage(), expected);
    }

    // A dot chooses the page and stops the timer at its next tick.
    auto* dot = wizard->pagePanel.getDotButton (2);
    ASSERT_NE (dot, nullptr);
    mouse::click (*dot, dot->getLocalBounds().getCentre());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wizard->pagePanel.isPageChosenByUser(); }));
    wizard->timerCallback();
    EXPECT_FALSE (wizard->isTimerRunning());
    EXPECT_EQ (wizard->pagePanel.getCurrentPage(), 2);

    // The check box hands every new state to the subclass.
    mouse::click (wizard->dontShowAgainToggle, { 5, wizard->dontShowAgainToggle.getHeight() / 2 });
    mouse::click (wizard->dontShowAgainToggle, { 5, wizard->dontShowAgainToggle.getHeight() / 2 });
    EXPECT_EQ (wizard->stored, juce::Array<bool> (true, false));
}

TEST (QuickStartWizardPage, TextWrapsGreedilyAndImagesKeepTheirProportions)
{
    useTheme (false);
    const auto font = theme (false).boldFont.withHeight (20.0f);
    const auto wordWidth = (int) std::ceil (font.getStringWidthFloat ("Longword "));

    // A first word wider than the area leaves the first line empty.
    EXPECT_EQ (cmn::QuickStartWizardPage::wrapText ("Longword two", font, wordWidth - 5),
               juce::StringArray ("", "Longword ", "two "));
    EXPECT_EQ (cmn::QuickStartWizardPage::wrapText ("a b", font, 1000), juce::StringArray ("a b "));

    // An image twice as wide as high in a square: full width, half height, centred.
    juce::Image image (juce::Image::ARGB, 200, 100, true);
    image.clear (image.getBounds(), juce::Colours::red);
    const auto picture = renderPicture (100, 100, juce::Colours::white, [&] (juce::Graphics& g)
    {
        cmn::QuickStartWizardPage::drawImageCentred (g, image, { 0, 0, 100, 100 });
    });
    EXPECT_EQ (picture.getPixelAt (50, 50), juce::Colours::red);
    EXPECT_EQ (picture.getPixelAt (50, 20), juce::Colours::white);
    EXPECT_EQ (picture.getPixelAt (50, 26), juce::Colours::red);

    // A page with an image and no text has no text area.
    cmn::QuickStartWizardPage withImage (image);
    withImage.setSize (300, 200);
    EXPECT_TRUE (withImage.textArea.isEmpty());
    EXPECT_EQ (withImage.textHeight, 52);

    cmn::QuickStartWizardPage withText;
    withText.pageText = "Hello";
    withText.setSize (300, 200);
    const int m = cmn::uiScaleX (0.6f);
    EXPECT_EQ (withText.textArea, juce::Rectangle<int> (m, m, 300 - 2 * m, 3 * theme (false).lineHeight));
}
