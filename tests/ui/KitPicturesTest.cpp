#include "UiTestSupport.h"

#include "platform/Clock.h"
#include "ui/AppComboBox.h"
#include "ui/AppStringListBox.h"
#include "ui/AppToolbar.h"
#include "ui/CenteredRotarySlider.h"
#include "ui/ContextMenuButton.h"
#include "ui/GainSlider.h"
#include "ui/IndicatorDigit.h"
#include "ui/LinearVolumeSlider.h"
#include "ui/LobbyBackButton.h"
#include "ui/LobbyBrowseButton.h"
#include "ui/LobbySwitchButton.h"
#include "ui/OwnerDrawComboBox.h"
#include "ui/PanSlider.h"
#include "ui/PopupMenuButton.h"
#include "ui/SlidingPanelComponent.h"
#include "ui/SplashMessageComponent.h"
#include "ui/SvgButtonsGroup.h"
#include "ui/SwitchButton.h"

using namespace pvl::test::ui;

// Named rather than anonymous: the tests derived from the fixture have linkage. The tests live
// inside too, so that the helpers stay out of the other test files of the same unity build.
namespace kit_pictures_test
{
    constexpr int plusIcon = 129;

    /** The kit's own widgets in both themes, each kind in its states, compared with the committed
        pictures. */
    class KitPictures : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override   { useTheme (GetParam()); }

        juce::Colour background() const                 { return theme (GetParam()).windowBackgroundColour; }
        juce::String golden (const char* name) const    { return juce::String (name) + "_" + themeName (GetParam()); }

        plat::ManualClock clock { 1234567 };
        plat::ScopedClock scopedClock { clock };
    };

    enum class State { normal, over, down, toggled, disabled };
    constexpr State allStates[] = { State::normal, State::over, State::down, State::toggled, State::disabled };

    /** Draws the component at the cell's origin in the state given. */
    void drawInState (juce::Graphics& g, juce::Button& b, State state)
    {
        b.setEnabled (state != State::disabled);
        b.setToggleState (state == State::toggled, juce::dontSendNotification);
        b.setState (state == State::over ? juce::Button::buttonOver
                                         : state == State::down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        b.paintEntireComponent (g, true);
        b.setState (juce::Button::buttonNormal);
        b.setEnabled (true);
    }

    struct Swatches : cmn::OwnerDrawComboBox
    {
        void drawComboItem (juce::Graphics& g, int id, juce::Rectangle<int> area, bool highlighted, bool enabled, bool) override
        {
            if (highlighted)
                g.fillAll (cmn::getAppLookAndFeel().buttonOverColour);

            g.setColour (juce::Colour::fromHSV ((float) id / 6.0f, 0.7f, 0.8f, enabled ? 1.0f : 0.4f));
            g.fillEllipse (area.reduced (4).toFloat().withWidth ((float) area.getHeight() - 8));
        }
    };

TEST_P (KitPictures, Buttons)
{
    cmn::SvgDrawableButton fitted (plusIcon, 0.15f, juce::DrawableButton::ImageFitted, 0.9f, true);
    cmn::SvgDrawableButton outlined (plusIcon, 100);
    outlined.setToggleLook (true);
    cmn::SvgDrawableButton arrow (plusIcon, 100);
    arrow.setArrow (true);
    cmn::PopupMenuButton popup ("popup", {});
    popup.setButtonText ("Choose");
    cmn::PopupMenuButton doubleArrow ("popup", {});
    doubleArrow.doubleArrow = true;
    cmn::SwitchButton switchButton ("switch");
    switchButton.setButtonText ("Loop");
    cmn::ContextMenuButton dots;
    cmn::LobbyBackButton back (juce::Colour (0x00000000));
    cmn::LobbyBrowseButton browse (false, {}, false);

    const struct { juce::Button* button; int w, h; } rows[] =
    {
        { &fitted, 32, 32 }, { &outlined, 32, 32 }, { &arrow, 48, 28 }, { &popup, 100, 24 }, { &doubleArrow, 24, 24 },
        { &switchButton, 110, 28 }, { &dots, 20, 20 }, { &back, 32, 32 }, { &browse, 160, 48 },
    };

    CellSheet sheet (5, 164, 52, background());

    for (const auto& row : rows)
    {
        row.button->setSize (row.w, row.h);

        for (auto state : allStates)
            sheet.add ([&, state] (juce::Graphics& g) { drawInState (g, *row.button, state); });
    }

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("kit_buttons")));
}

TEST_P (KitPictures, ToolbarInOverflowWithBorders)
{
    cmn::AppToolbar bar;
    bar.border = juce::BorderSize<int> (1, 0, 1, 0);
    bar.gradientBackground = true;
    bar.backgroundColourIndex = 1;
    bar.setSize (420, 40);
    bar.addSvgButton ("Add", plusIcon, 0.15f);
    bar.addToggleSvgButton ("Toggle", plusIcon)->setToggleState (true, juce::dontSendNotification);
    bar.addSeparator();
    bar.addTextButton ("Play", "Play");
    bar.addLabel ("Tempo", 0);
    bar.addComboBox ("Zoom", 6, { "100%", "150%" })->setSelectedId (1, juce::dontSendNotification);
    bar.addGap();
    bar.addSwitchButton ("Loop", "Loop");
    bar.addFlexibleSpace();
    bar.addVolumeSlider ("Volume")->setValue (6.0, juce::dontSendNotification);
    bar.addBlankButton();
    bar.resized();

    const auto overflowing = renderComponent (bar, background());
    EXPECT_TRUE (bar.getOverflowButton().isVisible());

    bar.setSize (900, 40);
    EXPECT_FALSE (bar.getOverflowButton().isVisible());
    const auto fitting = renderComponent (bar, background());

    cmn::AppToolbar column;
    column.isVertical = true;
    column.border = juce::BorderSize<int> (0, 0, 0, 1);
    column.setSize (36, 200);
    column.addSvgButton ("Add", plusIcon, 0.15f);
    column.addSeparator();
    column.addSvgButton ("Add", plusIcon, 0.15f);
    column.addGap();
    column.addSvgButton ("Add", plusIcon, 0.15f);
    const auto vertical = renderComponent (column, background());

    juce::Image sheet (juce::Image::ARGB, 900, 40 + 8 + 40 + 8 + 200, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (background());
        g.drawImageAt (overflowing, 0, 0);
        g.drawImageAt (fitting, 0, 48);
        g.drawImageAt (vertical, 0, 96);
    }

    EXPECT_TRUE (matchesGolden (sheet, golden ("kit_toolbar")));
}

TEST_P (KitPictures, SlidersAndKnobs)
{
    cmn::GainSlider horizontal (true, "gain", 12.0, -40.0, -100.0);
    horizontal.setGainDb (-6.0f);
    cmn::GainSlider vertical (false, "gain", 6.0, -40.0, -100.0);
    vertical.setGainDb (-20.0f);
    cmn::PanSlider pan;
    pan.setPan (-40.0f);
    cmn::PanSlider centred;
    cmn::CenteredRotarySlider small (12.0, 1.0);
    small.setValue (5.0);
    cmn::LinearVolumeSlider volume;
    volume.setRange (-40.0, 40.0, 0.1);
    volume.setValue (10.0);

    const struct { juce::Component* c; int w, h; } items[] =
    {
        { &horizontal, 150, 24 }, { &vertical, 24, 100 }, { &pan, 60, 60 }, { &centred, 60, 60 },
        { &small, 20, 20 }, { &volume, 120, 24 },
    };

    CellSheet sheet (3, 160, 110, background());

    for (const auto& item : items)
    {
        item.c->setSize (item.w, item.h);

        for (const bool enabled : { true, false })
            sheet.add ([&, enabled] (juce::Graphics& g)
            {
                item.c->setEnabled (enabled);
                item.c->paintEntireComponent (g, true);
                item.c->setEnabled (true);
            });
    }

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("kit_sliders")));
}

TEST_P (KitPictures, ListsCombosAndDigits)
{
    cmn::AppStringListBox list;
    list.setItems ({ "Clean", "Crunch", "", "Lead" });
    list.setSize (160, 120);
    list.selectRow (1);
    list.setHoverRow (3);

    cmn::AppComboBox placeholder;
    placeholder.setTextWhenNothingSelected ("Choose a preset");
    placeholder.addItem ("Clean", 1);
    placeholder.setSize (160, 26);

    Swatches swatches;
    for (int i = 1; i <= 4; ++i)
        swatches.addItem ("Colour " + juce::String (i), i);
    swatches.setSelectedId (3, juce::dontSendNotification);
    swatches.setSize (160, 26);

    cmn::IndicatorMaskedDigits time ("--:--", 0.3f, -5.0f);
    const auto timeSize = time.measure ({ 0, 0, 160, 40 });
    cmn::IndicatorDigit font;
    font.createGlyphs (0.0f);
    font.fitToArea ({ 0, 0, 14, 26 }, false);

    CellSheet sheet (2, 330, 130, background());
    sheet.add ([&] (juce::Graphics& g) { list.paintEntireComponent (g, true); });
    sheet.add ([&] (juce::Graphics& g)
    {
        placeholder.paintEntireComponent (g, true);
        g.setOrigin (0, 40);
        swatches.paintEntireComponent (g, true);
        g.setOrigin (170, 0);
        swatches.setEnabled (false);
        swatches.paintEntireComponent (g, true);
        swatches.setEnabled (true);
    });
    sheet.add ([&] (juce::Graphics& g)
    {
        const auto colour = cmn::getAppLookAndFeel().textColour;
        time.drawDigits (g, timeSize, colour, { 0, 4, 2, 7 }, { 1.0f, 1.0f, 0.5f, 0.3f });
        g.setOrigin (0, 50);
        time.drawDigits (g, timeSize, colour, { 1, -1, 5 }, {});
    });
    sheet.add ([&] (juce::Graphics& g)
    {
        const auto colour = cmn::getAppLookAndFeel().accentColour;
        float x = 2.0f;

        for (auto c : juce::String ("0123456789-AbCdEFoR"))
            x += font.drawChar (g, colour, c, { x, 2.0f, 14.0f, 26.0f }, 1.0f) + 3.0f;
    });

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("kit_lists_digits")));
}

TEST_P (KitPictures, GroupPanelAndSplash)
{
    cmn::SvgButtonsGroup group;
    group.addButton (1, plusIcon, "One");
    group.addButton (2, plusIcon, "Two");
    group.addButton (3, plusIcon, "Three");
    group.setSelectedButton (2);
    group.setSize (group.getPreferredWidth (28), 28);

    cmn::LobbySwitchButton row ("Release Audio in Background", [] { return true; }, {}, 0.7f);
    row.setSize (300, 28);

    cmn::SlidingPanelComponent panel;
    panel.addPage ("one", new juce::Component());
    panel.addPage ("two", new juce::Component());
    panel.addPage ("three", new juce::Component());
    panel.setSize (200, 80);
    panel.showPage (1, false);

    cmn::SplashMessageComponent splash;
    juce::AttributedString text;
    text.append ("The song was saved", cmn::getAppLookAndFeel().font, cmn::getAppLookAndFeel().textColour);
    splash.showMessage (text, 0);
    splash.dismiss (false);

    CellSheet sheet (2, 320, 100, background());
    sheet.add ([&] (juce::Graphics& g) { group.paintEntireComponent (g, true); });
    sheet.add ([&] (juce::Graphics& g) { row.paintEntireComponent (g, true); });
    sheet.add ([&] (juce::Graphics& g) { panel.paintEntireComponent (g, true); });
    sheet.add ([&] (juce::Graphics& g) { splash.paintEntireComponent (g, true); });

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("kit_group_panel_splash")));
}

INSTANTIATE_TEST_SUITE_P (Themes, KitPictures, ::testing::Values (false, true),
                          [] (const auto& info) { return juce::String (themeName (info.param)).toStdString(); });
}
