#include "UiTestSupport.h"

#include "ui/AppComboBox.h"
#include "ui/OwnerDrawComboBox.h"
#include "ui/SvgDrawableButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

using namespace pvl::test::ui;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace drawing_rules_test
{
    constexpr juce::uint32 clear = 0;

    /** A picture on a fully transparent ground, so that what was drawn can be read back. */
    juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& f)
    {
        return renderPicture (width, height, juce::Colour (clear), f);
    }

    ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        const int delta = juce::jmax (std::abs ((int) actual.getRed() - (int) expected.getRed()),
                                      std::abs ((int) actual.getGreen() - (int) expected.getGreen()),
                                      std::abs ((int) actual.getBlue() - (int) expected.getBlue()),
                                      std::abs ((int) actual.getAlpha() - (int) expected.getAlpha()));

        if (delta <= tolerance)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true)
                                             << ", expected " << expected.toDisplayString (true);
    }

    bool isBlank (juce::Colour c)    { return c.getAlpha() == 0; }

    class DrawingRules : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override   { useTheme (GetParam()); }
        cmn::BaseLookAndFeel& lf() const     { return theme (GetParam()); }
    };

    /** The smallest plug-in there can be, to own an editor. */
    struct SilentProcessor : juce::AudioProcessor
    {
        const juce::String getName() const override                         { return "silent"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override                        { return 0.0; }
        bool acceptsMidi() const override                                   { return false; }
        bool producesMidi() const override                                  { return false; }
        juce::AudioProcessorEditor* createEditor() override                 { return nullptr; }
        bool hasEditor() const override                                     { return false; }
        int getNumPrograms() override                                       { return 1; }
        int getCurrentProgram() override                                    { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override                    { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    struct PlainEditor : juce::AudioProcessorEditor
    {
        explicit PlainEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)    { setSize (300, 200); }
    };

    /** An owner-drawn combo box that records what it was asked to draw. */
    struct RecordingCombo : cmn::OwnerDrawComboBox
    {
        void drawComboItem (juce::Graphics& g, int itemId, juce::Rectangle<int> area, bool highlighted, bool enabled,
                            bool selected) override
        {
            drawnId = itemId;
            drawnArea = area;
            drawnHighlighted = highlighted;
            drawnEnabled = enabled;
            drawnSelected = selected;
            g.fillAll (juce::Colours::red);
        }

        int drawnId = -1;
        juce::Rectangle<int> drawnArea;
        bool drawnHighlighted = true, drawnEnabled = false, drawnSelected = true;
    };

    struct RecordingHost : cmn::BaseLookAndFeel::AlertHost
    {
        juce::Component* getAlertParentWindow() override    { return &clientWindow; }
        void alertWindowShown() override                    { ++shown; }
        void alertWindowHidden() override                   { ++hidden; }

        juce::Component clientWindow;
        int shown = 0, hidden = 0;
    };

    juce::Array<juce::TextButton*> buttonsOf (juce::Component& c)
    {
        juce::Array<juce::TextButton*> result;

        for (auto* child : c.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                result.add (b);

        return result;
    }
}
using namespace drawing_rules_test;

TEST_P (DrawingRules, PopupSeparatorsAndHighlights)
{
    auto& laf = lf();

    // A separator 20 high is one line at the ninth row, 5 pixels in from each end.
    auto picture = draw (100, 30, [&] (juce::Graphics& g)
    {
        laf.drawPopupMenuItem (g, { 0, 5, 100, 20 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_FALSE (isBlank (picture.getPixelAt (50, 14)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (50, 13)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (50, 15)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (4, 14)));
    EXPECT_FALSE (isBlank (picture.getPixelAt (5, 14)));
    EXPECT_FALSE (isBlank (picture.getPixelAt (94, 14)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (95, 14)));
    EXPECT_TRUE (near (picture.getPixelAt (50, 14), laf.menuColours[cmn::BaseLookAndFeel::menuSeparator].withMultipliedAlpha (0.5f)));

    // A separator 2 high draws at its top.
    picture = draw (100, 10, [&] (juce::Graphics& g)
    {
        laf.drawPopupMenuItem (g, { 0, 4, 100, 2 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_FALSE (isBlank (picture.getPixelAt (50, 4)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (50, 5)));

    // A disabled item under the mouse still gets the highlighted background.
    picture = draw (100, 26, [&] (juce::Graphics& g)
    {
        laf.drawPopupMenuItem (g, { 0, 0, 100, 26 }, false, false, true, false, false, "Print", {}, nullptr, nullptr);
    });
    EXPECT_TRUE (near (picture.getPixelAt (95, 2), laf.menuColours[cmn::BaseLookAndFeel::menuHighlightedBackground]));
    EXPECT_TRUE (isBlank (picture.getPixelAt (0, 0)));
}

TEST_P (DrawingRules, MenusOfAThemeWithoutMenuColoursAreInvisible)
{
    cmn::StandardLookAndFeel fresh;
    const auto picture = draw (120, 60, [&] (juce::Graphics& g)
    {
        fresh.drawPopupMenuBackground (g, 120, 60);
        fresh.drawPopupMenuItem (g, { 0, 0, 120, 26 }, false, true, true, true, false, "Open", {}, nullptr, nullptr);
    });

    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 120; x += 3)
            ASSERT_TRUE (isBlank (picture.getPixelAt (x, y))) << x << "," << y;
}

TEST_P (DrawingRules, MenuBarItemsOnlyFillTheirOwnArea)
{
    auto& laf = lf();
    juce::MenuBarComponent bar;
    bar.setSize (300, 24);

    const auto picture = draw (300, 24, [&] (juce::Graphics& g)
    {
        laf.drawMenuBarBackground (g, 300, 24, false, bar);
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (60, 0);
        g.reduceClipRegion (0, 0, 50, 24);
        laf.drawMenuBarItem (g, 50, 24, 1, "Edit", false, true, false, bar);
    });

    EXPECT_TRUE (near (picture.getPixelAt (62, 12), laf.menuColours[cmn::BaseLookAndFeel::menuHighlightedBackground]));
    EXPECT_TRUE (near (picture.getPixelAt (58, 12), laf.menuColours[cmn::BaseLookAndFeel::menuBackground]));
    EXPECT_TRUE (near (picture.getPixelAt (150, 12), laf.menuColours[cmn::BaseLookAndFeel::menuBackground]));
}

TEST_P (DrawingRules, LabelsDrawTextOnly)
{
    auto& laf = lf();
    juce::Label label ({}, "Tempo");
    label.setSize (100, 16);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::red);
    label.setColour (juce::Label::outlineColourId, juce::Colours::red);

    EXPECT_FLOAT_EQ (laf.getLabelFont (label).getHeight(), 13.6f);

    auto picture = draw (100, 16, [&] (juce::Graphics& g) { laf.drawLabel (g, label); });
    EXPECT_TRUE (isBlank (picture.getPixelAt (0, 0)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (99, 15)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (90, 8)));

    // Without a colour of its own a disabled label is at half alpha; its own colour stays whole.
    const auto strongestAlpha = [] (const juce::Image& image)
    {
        int best = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());

        return best;
    };

    juce::Label plain ({}, "HHHH");
    plain.setSize (100, 30);
    plain.setEnabled (false);
    EXPECT_NEAR (strongestAlpha (draw (100, 30, [&] (juce::Graphics& g) { laf.drawLabel (g, plain); })), 128, 2);

    plain.setColour (juce::Label::textColourId, juce::Colours::green);
    const auto own = draw (100, 30, [&] (juce::Graphics& g) { laf.drawLabel (g, plain); });
    EXPECT_EQ (strongestAlpha (own), 255);
}

TEST_P (DrawingRules, ComboBoxTextBoxesAndPopupOptions)
{
    auto& laf = lf();

    juce::ComboBox box;
    box.addItemList ({ "A", "B", "C" }, 1);
    box.setSelectedId (3, juce::dontSendNotification);
    box.setSize (200, 24);

    std::unique_ptr<juce::Label> label (laf.createComboBoxTextBox (box));
    EXPECT_NE (dynamic_cast<cmn::AppLabel*> (label.get()), nullptr);
    EXPECT_EQ (dynamic_cast<cmn::OwnerDrawComboBox::ComboLabel*> (label.get()), nullptr);
    EXPECT_TRUE (label->getText().isEmpty());

    laf.positionComboBoxText (box, *label);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 179, 22));

    const auto options = laf.getOptionsForComboBoxPopupMenu (box, *label);
    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getItemThatMustBeVisible(), 3);
    EXPECT_EQ (options.getMinimumWidth(), 200);
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
    EXPECT_EQ (options.getStandardItemHeight(), 22);
    EXPECT_EQ (options.getInitiallySelectedItemId(), 0);
    EXPECT_EQ (options.getParentComponent(), nullptr);

    // Inside a hosted plug-in's editor the list stays in that editor's window.
    SilentProcessor processor;
    PlainEditor editor (processor);
    juce::Component holder;
    editor.addAndMakeVisible (holder);
    holder.addAndMakeVisible (box);
    EXPECT_EQ (laf.getOptionsForComboBoxPopupMenu (box, *label).getParentComponent(), &editor);
    holder.removeChildComponent (&box);
    editor.removeChildComponent (&holder);

    // An owner-drawn box gets a label that draws the selected entry through the box.
    RecordingCombo ownerDrawn;
    ownerDrawn.addItemList ({ "A", "B" }, 1);
    ownerDrawn.setSelectedId (2, juce::dontSendNotification);
    ownerDrawn.setEnabled (false);

    std::unique_ptr<juce::Label> comboLabel (laf.createComboBoxTextBox (ownerDrawn));
    auto* asComboLabel = dynamic_cast<cmn::OwnerDrawComboBox::ComboLabel*> (comboLabel.get());
    ASSERT_NE (asComboLabel, nullptr);
    EXPECT_EQ (&asComboLabel->getComboBox(), &ownerDrawn);

    comboLabel->setSize (60, 20);
    draw (60, 20, [&] (juce::Graphics& g) { asComboLabel->paint (g); });
    EXPECT_EQ (ownerDrawn.drawnId, 2);
    EXPECT_EQ (ownerDrawn.drawnArea, juce::Rectangle<int> (0, 0, 60, 20));
    EXPECT_FALSE (ownerDrawn.drawnHighlighted);
    EXPECT_FALSE (ownerDrawn.drawnEnabled);
    EXPECT_FALSE (ownerDrawn.drawnSelected);
}

TEST_P (DrawingRules, SliderPartsAndLayoutFunctions)
{
    auto& laf = lf();

    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setSize (200, 10);
    EXPECT_EQ (laf.getSliderThumbRadius (slider), 7);

    // The thumb is r wide with r = radius − 2, centred on the position.
    auto picture = draw (200, 10, [&] (juce::Graphics& g)
    {
        laf.drawLinearSliderThumb (g, 0, 0, 200, 10, 100.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider);
    });
    EXPECT_TRUE (isBlank (picture.getPixelAt (96, 5)));
    EXPECT_FALSE (isBlank (picture.getPixelAt (98, 5)));
    EXPECT_FALSE (isBlank (picture.getPixelAt (101, 5)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (103, 5)));

    slider.setSize (200, 40);
    EXPECT_EQ (laf.getSliderThumbRadius (slider), 10);

    // A vertical bar 100 high at 40 fills from 40 down to 100 inclusive.
    juce::Slider bar (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    bar.setSize (20, 110);
    picture = draw (20, 110, [&] (juce::Graphics& g)
    {
        laf.drawLinearSlider (g, 0, 0, 20, 100, 40.0f, 0.0f, 0.0f, juce::Slider::LinearBarVertical, bar);
    });
    EXPECT_TRUE (isBlank (picture.getPixelAt (10, 39)));
    EXPECT_FALSE (isBlank (picture.getPixelAt (10, 40)));
    EXPECT_FALSE (isBlank (picture.getPixelAt (10, 100)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (10, 101)));

    // Without a text box the outline takes the lookup's answer for the text box's outline.
    picture = draw (20, 110, [&] (juce::Graphics& g)
    {
        laf.drawLinearSliderOutline (g, 0, 0, 20, 110, juce::Slider::LinearBarVertical, bar);
    });
    EXPECT_TRUE (near (picture.getPixelAt (0, 50), juce::Colour (0xffff00ff)));

    // Text boxes and step buttons.
    std::unique_ptr<juce::Label> box (laf.createSliderTextBox (slider));
    EXPECT_NE (dynamic_cast<cmn::BaseLookAndFeel::SliderLabelComp*> (box.get()), nullptr);
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (box->isColourSpecified (juce::Label::textColourId));
    bool clicksSelf = false, clicksChildren = false;
    box->getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_TRUE (clicksSelf && clicksChildren);

    for (bool increment : { true, false })
    {
        std::unique_ptr<juce::Button> step (laf.createSliderButton (slider, increment));
        auto* svg = dynamic_cast<cmn::SvgDrawableButton*> (step.get());
        ASSERT_NE (svg, nullptr);
        EXPECT_EQ (svg->getSvgResource(), increment ? 129 : 119);
        EXPECT_TRUE (svg->hasIcon());
        EXPECT_FLOAT_EQ (svg->getIconOpacity(), 0.9f);
        EXPECT_EQ (svg->getStyle(), juce::DrawableButton::ImageOnButtonBackground);
        EXPECT_FALSE (svg->getWantsKeyboardFocus());
    }

    // A slider with a layout function gets that layout; removing it brings back the computed one.
    juce::Slider::SliderLayout custom;
    custom.sliderBounds = { 5, 6, 7, 8 };
    custom.textBoxBounds = { 1, 2, 3, 4 };
    const auto computed = laf.getSliderLayout (slider);

    cmn::BaseLookAndFeel::setSliderLayoutFunction (slider, [custom] { return custom; });
    EXPECT_EQ (laf.getSliderLayout (slider).sliderBounds, custom.sliderBounds);
    EXPECT_EQ (laf.getSliderLayout (slider).textBoxBounds, custom.textBoxBounds);

    cmn::BaseLookAndFeel::setSliderLayoutFunction (slider, nullptr);
    EXPECT_EQ (laf.getSliderLayout (slider).sliderBounds, computed.sliderBounds);
}

TEST_P (DrawingRules, SliderTextBoxPaintsItsFrameAndText)
{
    auto& laf = lf();
    cmn::BaseLookAndFeel::SliderLabelComp box;
    box.setText ("HHH", juce::dontSendNotification);
    box.setJustificationType (juce::Justification::centred);
    box.setSize (60, 10);
    box.setEnabled (false);

    const auto picture = draw (60, 10, [&] (juce::Graphics& g) { box.paint (g); });
    EXPECT_TRUE (near (picture.getPixelAt (0, 5), laf.outlineColour));

    // A box lower than one line still shows its text, at half alpha when disabled.
    int strongestText = 0;

    for (int y = 1; y < 9; ++y)
        for (int x = 2; x < 58; ++x)
            strongestText = juce::jmax (strongestText, (int) picture.getPixelAt (x, y).getAlpha());

    EXPECT_NEAR (strongestText, 128, 3);
    EXPECT_EQ (box.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::IBeamCursor));
}

TEST_P (DrawingRules, WindowButtonsAndTooltips)
{
    auto& laf = lf();

    EXPECT_EQ (laf.createDocumentWindowButton (3), nullptr);

    std::unique_ptr<juce::Button> close (laf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    std::unique_ptr<juce::Button> minimise (laf.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    std::unique_ptr<juce::Button> maximise (laf.createDocumentWindowButton (juce::DocumentWindow::maximiseButton));
    EXPECT_EQ (close->getName(), "Close window");
    EXPECT_EQ (close->getTooltip(), "Close window");
    EXPECT_EQ (minimise->getTooltip(), "Minimise");
    EXPECT_EQ (maximise->getTooltip(), "Maximise");

    // A disabled title button draws in the text colour at alpha 153, under the mouse too.
    close->setSize (24, 24);
    close->setEnabled (false);
    auto* titleButton = dynamic_cast<cmn::BaseLookAndFeel::DocumentWindowButton*> (close.get());
    ASSERT_NE (titleButton, nullptr);
    const auto picture = draw (24, 24, [&] (juce::Graphics& g) { titleButton->paintButton (g, true, false); });
    EXPECT_TRUE (near (picture.getPixelAt (12, 12), laf.textColour.withAlpha ((juce::uint8) 153), 3));

    // A tooltip asked for at the bottom right goes above and to the left, inside the area.
    const juce::Rectangle<int> screen (0, 0, 800, 600);
    const auto tip = laf.getTooltipBounds ("Loop", { 790, 590 }, screen);
    EXPECT_TRUE (screen.contains (tip));
    EXPECT_LT (tip.getBottom(), 590);
    EXPECT_LT (tip.getRight(), 790);

    const auto topLeft = laf.getTooltipBounds ("Loop", { 10, 10 }, screen);
    EXPECT_EQ (topLeft.getPosition(), juce::Point<int> (34, 16));

    const auto picture2 = draw (topLeft.getWidth(), topLeft.getHeight(), [&] (juce::Graphics& g)
    {
        laf.drawTooltip (g, "Loop", topLeft.getWidth(), topLeft.getHeight());
    });
    EXPECT_TRUE (near (picture2.getPixelAt (2, 2), GetParam() ? juce::Colour (0xff2e2e31) : juce::Colour (0xfff2f2f2)));
    EXPECT_TRUE (near (picture2.getPixelAt (0, 2), GetParam() ? juce::Colour (0xff2e2e31).overlaidWith (juce::Colour (0x80d2d5d9))
                                                              : juce::Colour (0xffc2c2c2)));
}

TEST_P (DrawingRules, AlertWindowsBelongToTheClientWindowAndReportShowing)
{
    auto& laf = lf();
    RecordingHost host;
    cmn::BaseLookAndFeel::setAlertHost (&host);

    std::unique_ptr<juce::AlertWindow> alert (laf.createAlertWindow ("Title", "Message", "Save", "save as", {},
                                                                     juce::MessageBoxIconType::NoIcon, 2, nullptr));
    auto buttons = buttonsOf (*alert);
    ASSERT_EQ (buttons.size(), 2);
    EXPECT_TRUE (buttons[0]->isRegisteredForShortcut (juce::KeyPress ('s', 0, 0)));
    EXPECT_TRUE (buttons[0]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (buttons[1]->isRegisteredForShortcut (juce::KeyPress ('s', 0, 0)));
    EXPECT_TRUE (buttons[1]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

    alert->setVisible (true);
    alert->setVisible (false);
    EXPECT_EQ (host.shown, 1);
    EXPECT_EQ (host.hidden, 1);

    std::unique_ptr<juce::AlertWindow> three (laf.createAlertWindow ("T", "M", "Yes", "No", "Cancel",
                                                                     juce::MessageBoxIconType::QuestionIcon, 3, nullptr));
    buttons = buttonsOf (*three);
    ASSERT_EQ (buttons.size(), 3);
    EXPECT_TRUE (buttons[0]->isRegisteredForShortcut (juce::KeyPress ('y', 0, 0)));
    EXPECT_TRUE (buttons[1]->isRegisteredForShortcut (juce::KeyPress ('n', 0, 0)));
    EXPECT_TRUE (buttons[2]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

    std::unique_ptr<juce::AlertWindow> none (laf.createAlertWindow ("T", "M", "A", "B", "C",
                                                                    juce::MessageBoxIconType::NoIcon, 4, nullptr));
    EXPECT_TRUE (buttonsOf (*none).isEmpty());

    cmn::BaseLookAndFeel::setAlertHost (nullptr);
    alert.reset();
    EXPECT_EQ (host.shown, 1);
}

TEST_P (DrawingRules, TabsAndTableHeaders)
{
    auto& laf = lf();
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.addTab ("A", laf.toolbarColour, -1);
    bar.addTab ("Mixer", laf.toolbarColour, -1);
    bar.addTab (juce::String::repeatedString ("Effects ", 30), laf.toolbarColour, -1);
    bar.setSize (600, 24);

    const int mixerText = (int) std::ceil (laf.font.getStringWidthFloat ("Mixer"));
    EXPECT_EQ (laf.getTabButtonBestWidth (*bar.getTabButton (0), 24), 48);
    EXPECT_EQ (laf.getTabButtonBestWidth (*bar.getTabButton (1), 24), juce::jlimit (48, 192, mixerText * 3 / 2));
    EXPECT_EQ (laf.getTabButtonBestWidth (*bar.getTabButton (2), 24), 192);

    // The first tab in front is ruled on its right only; a later front tab on both sides.
    const auto frontPicture = [&] (int index)
    {
        bar.setCurrentTabIndex (index, false);
        auto& button = *bar.getTabButton (index);
        return draw (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g) { laf.drawTabButton (button, g, false, false); });
    };

    auto picture = frontPicture (0);
    EXPECT_TRUE (near (picture.getPixelAt (0, 12), laf.windowBackgroundColour));
    EXPECT_TRUE (near (picture.getPixelAt (picture.getWidth() - 1, 12), laf.outlineColour));

    picture = frontPicture (1);
    EXPECT_TRUE (near (picture.getPixelAt (0, 12), laf.outlineColour));
    EXPECT_TRUE (near (picture.getPixelAt (picture.getWidth() - 1, 12), laf.outlineColour));

    picture = draw (100, 30, [&] (juce::Graphics& g) { laf.drawTabAreaBehindFrontButton (bar, g, 100, 30); });
    EXPECT_TRUE (near (picture.getPixelAt (50, 29), laf.outlineColour));
    EXPECT_TRUE (isBlank (picture.getPixelAt (50, 28)));

    // A sorted column under the mouse is lit; an unsorted one is not.
    juce::TableHeaderComponent header;
    const auto column = [&] (int flags)
    {
        return draw (80, 20, [&] (juce::Graphics& g) { laf.drawTableHeaderColumn (g, header, "Name", 1, 80, 20, true, false, flags); });
    };

    EXPECT_TRUE (near (column (juce::TableHeaderComponent::sortedForwards).getPixelAt (2, 2), laf.buttonOverColour));
    EXPECT_TRUE (isBlank (column (0).getPixelAt (2, 2)));
}

TEST_P (DrawingRules, MetersBarsAndShadows)
{
    auto& laf = lf();

    // The device meter lights round(level × 28) blocks: green, then four yellow, then four red.
    const auto blockColour = [&] (float level, int block)
    {
        const float step = (300.0f - 6.0f) / 28.0f;
        const auto picture = draw (300, 20, [&] (juce::Graphics& g) { laf.drawLevelMeter (g, 300, 20, level); });
        return picture.getPixelAt ((int) ((float) block * step + 3.0f + step * 0.5f), 10);
    };

    EXPECT_TRUE (near (blockColour (0.75f, 19), laf.progressColour));
    EXPECT_TRUE (near (blockColour (0.75f, 20), juce::Colour (0xffffff00)));
    EXPECT_FALSE (near (blockColour (0.75f, 21), juce::Colour (0xffffff00)));
    EXPECT_TRUE (near (blockColour (1.0f, 24), juce::Colour (0xffff0000)));
    EXPECT_TRUE (near (blockColour (1.0f, 27), juce::Colour (0xffff0000)));

    // Level bars: nothing below the threshold but the frame; a full vertical bar leaves one row.
    auto picture = draw (20, 110, [&] (juce::Graphics& g) { laf.drawLevelBar (g, 5, 5, 10, 100, 0.004, false, true); });
    EXPECT_TRUE (near (picture.getPixelAt (10, 100), laf.windowBackgroundColour));

    picture = draw (20, 110, [&] (juce::Graphics& g) { laf.drawLevelBar (g, 5, 5, 10, 100, 1.0, false, false); });
    EXPECT_TRUE (isBlank (picture.getPixelAt (10, 6)));
    EXPECT_TRUE (near (picture.getPixelAt (10, 7), laf.progressColour));
    EXPECT_TRUE (near (picture.getPixelAt (6, 104), laf.progressColour));
    EXPECT_TRUE (isBlank (picture.getPixelAt (10, 105)));

    // The pressed/over fill leaves the normal state alone.
    picture = draw (20, 20, [&] (juce::Graphics& g) { laf.fillButtonBackground (g, 0, 0, 20, 20, false, false); });
    EXPECT_TRUE (isBlank (picture.getPixelAt (10, 10)));

    // Shadows are 15 pixels deep in the light theme and 20 in the dark one, darkest at the edge.
    const int depth = GetParam() ? 20 : 15;
    picture = draw (40, 60, [&] (juce::Graphics& g) { laf.drawEdgeShadow (g, 0, 20, 40, true, 1.0f); });
    EXPECT_TRUE (isBlank (picture.getPixelAt (20, 19)));
    EXPECT_FALSE (isBlank (picture.getPixelAt (20, 20)));
    EXPECT_GT (picture.getPixelAt (20, 20).getAlpha(), picture.getPixelAt (20, 20 + depth / 2).getAlpha());
    EXPECT_TRUE (isBlank (picture.getPixelAt (20, 20 + depth)));

    picture = draw (60, 40, [&] (juce::Graphics& g) { laf.drawSideShadow (g, 30, 0, 40, false, 1.0f); });
    EXPECT_FALSE (isBlank (picture.getPixelAt (29, 20)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (30, 20)));
    EXPECT_TRUE (isBlank (picture.getPixelAt (29 - depth, 20)));

    // The resizer bar's dots: five, 8 across, one every 20 pixels.
    picture = draw (10, 100, [&] (juce::Graphics& g) { laf.drawStretchableLayoutResizerBar (g, 10, 100, true, false, false); });

    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE (near (picture.getPixelAt (5, 14 + 20 * k), laf.outlineColour)) << k;

    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE (near (picture.getPixelAt (5, 24 + 20 * k), laf.windowBackgroundColour)) << k;

    // Drawings with no room draw nothing.
    juce::ToggleButton toggle;
    toggle.setSize (40, (int) laf.font.getHeight());
    picture = draw (40, 30, [&] (juce::Graphics& g)
    {
        laf.drawOnOffSwitch (g, toggle, false, false);
        cmn::BaseLookAndFeel::drawGlassLozenge (g, 0.0f, 0.0f, 2.0f, 20.0f, juce::Colours::red, 2.0f, 0.0f);
    });

    for (int y = 0; y < 30; y += 2)
        for (int x = 0; x < 40; x += 2)
            ASSERT_TRUE (isBlank (picture.getPixelAt (x, y))) << x << "," << y;

    double progress = 0;
    juce::ProgressBar square (progress), wide (progress);
    square.setSize (40, 40);
    wide.setSize (200, 20);
    EXPECT_EQ (laf.getDefaultProgressBarStyle (square), cmn::BaseLookAndFeel::ProgressBarStyle::circular);
    EXPECT_EQ (laf.getDefaultProgressBarStyle (wide), cmn::BaseLookAndFeel::ProgressBarStyle::linear);

    // At 0.5 on 102 pixels the filled part ends at 51.
    picture = draw (102, 20, [&] (juce::Graphics& g) { laf.drawProgressBar (g, wide, 102, 20, 0.5, {}); });
    EXPECT_FALSE (near (picture.getPixelAt (49, 10), laf.editorBackgroundColour, 8));
    EXPECT_TRUE (near (picture.getPixelAt (53, 10), laf.editorBackgroundColour));
}

TEST_P (DrawingRules, TickShapes)
{
    auto& laf = lf();

    EXPECT_TRUE (laf.getTickShape (10.0f).isEmpty());
    EXPECT_TRUE (laf.getCrossShape (10.0f).isEmpty());

    const auto tick = laf.createTickMarkPath (10.0f).getBounds();
    EXPECT_NEAR (tick.getHeight(), 10.0f, 1.0e-3f);
    EXPECT_NEAR (tick.getWidth(), 13.66185f - 6.33815f, 1.0e-3f);
    EXPECT_NEAR (tick.getCentreX(), 10.0f, 1.0e-3f);
}

TEST_P (DrawingRules, AppComboBoxShowsTheMouseOverAndItsPlaceholder)
{
    auto& laf = lf();

    cmn::AppComboBox box;
    box.addItemList ({ "Standard tuning", "Drop D" }, 1);
    box.setSize (180, 26);

    auto mouseEvent = [&box]
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f }, {},
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box, now, { 10.0f, 10.0f }, now, 0, false);
    };

    // The face beside the chevron, clear of any text.
    auto faceColour = [&] { return renderComponent (box, juce::Colour (clear)).getPixelAt (176, 3); };

    EXPECT_TRUE (near (faceColour(), laf.buttonColour));
    box.mouseEnter (mouseEvent());
    EXPECT_TRUE (box.isMouseOverBox());
    EXPECT_TRUE (near (faceColour(), laf.buttonOverColour));
    box.mouseExit (mouseEvent());
    EXPECT_FALSE (box.isMouseOverBox());
    EXPECT_TRUE (near (faceColour(), laf.buttonColour));

    // With nothing chosen, the placeholder is the only text in the label's area.
    auto labelAreaHasText = [&]
    {
        const auto picture = renderComponent (box, juce::Colour (clear));
        const auto face = picture.getPixelAt (176, 3);

        for (int y = 1; y < 25; ++y)
            for (int x = 2; x < 150; ++x)
                if (! near (picture.getPixelAt (x, y), face, 8))
                    return true;

        return false;
    };

    EXPECT_FALSE (labelAreaHasText());
    box.setTextWhenNothingSelected ("Choose a tuning");
    EXPECT_TRUE (labelAreaHasText());
}

INSTANTIATE_TEST_SUITE_P (Themes, DrawingRules, ::testing::Bool(),
                          [] (const auto& info) { return std::string (themeName (info.param)); });
