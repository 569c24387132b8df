#include "UiTestSupport.h"

#include "platform/Clock.h"
#include "support/TestHelpers.h"

using namespace pvl::test::ui;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace widget_pictures_test
{
    /** Every JUCE widget kind the look-and-feel draws, pictured in both themes and compared with the
        committed pictures. Mouse-over and pressed states are drawn by calling the look-and-feel with
        those states, as the widgets themselves do. */
    class WidgetPictures : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override   { useTheme (GetParam()); }

        cmn::BaseLookAndFeel& lf() const            { return theme (GetParam()); }
        juce::Colour background() const             { return lf().windowBackgroundColour; }
        juce::String golden (const char* widget) const { return juce::String (widget) + "_" + themeName (GetParam()); }

        // Spinners and other animations draw the frame of a fixed moment.
        plat::ManualClock clock { 1234567 };
        plat::ScopedClock scopedClock { clock };
    };

    struct ButtonState
    {
        const char* text;
        bool over, down, toggled, enabled;
        int connectedEdges;
    };

    /** A tree item that shows its name. */
    struct NamedItem : juce::TreeViewItem
    {
        explicit NamedItem (juce::String itemName, bool open = false) : name (std::move (itemName))    { setOpen (open); }

        bool mightContainSubItems() override    { return getNumSubItems() > 0; }
        int getItemHeight() const override      { return 22; }

        void paintItem (juce::Graphics& g, int width, int height) override
        {
            auto& lf = cmn::getAppLookAndFeel();
            g.setColour (lf.textColour);
            g.setFont (lf.font);
            g.drawText (name, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
        }

        juce::String name;
    };

    /** The menu names of a small menu bar. */
    struct MenuNames : juce::MenuBarModel
    {
        juce::StringArray getMenuBarNames() override                        { return { "File", "Edit", "View", "Help" }; }
        juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
        void menuItemSelected (int, int) override {}
    };

    std::unique_ptr<juce::Drawable> makeIcon()
    {
        auto icon = std::make_unique<juce::DrawablePath>();
        juce::Path p;
        p.addStar ({ 8.0f, 8.0f }, 5, 3.0f, 8.0f);
        icon->setPath (p);
        icon->setFill (juce::Colour (0xffe07020));
        return icon;
    }
}
using namespace widget_pictures_test;

TEST_P (WidgetPictures, TextButtons)
{
    auto& laf = lf();
    const ButtonState states[] =
    {
        { "Normal", false, false, false, true, 0 },
        { "Over", true, false, false, true, 0 },
        { "Down", false, true, false, true, 0 },
        { "Disabled", true, false, false, false, 0 },
        { "On", false, false, true, true, 0 },
        { "On over", true, false, true, true, 0 },
        { "On down", false, true, true, true, 0 },
        { "Off", false, false, true, false, 0 },
        { "Left", false, false, true, true, juce::Button::ConnectedOnRight },
        { "Middle", false, false, false, true, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight },
        { "Right", true, false, false, true, juce::Button::ConnectedOnLeft },
        { "A longer caption", false, false, false, true, 0 },
    };

    CellSheet sheet (4, 100, 32, background());

    for (auto s : states)
    {
        sheet.add ([&laf, s] (juce::Graphics& g)
        {
            juce::TextButton button (s.text);
            button.setSize (100, 32);
            button.setToggleState (s.toggled, juce::dontSendNotification);
            button.setEnabled (s.enabled);
            button.setConnectedEdges (s.connectedEdges);
            laf.drawButtonBackground (g, button, juce::Colour(), s.over, s.down);
            laf.drawButtonText (g, button, s.over, s.down);
        });
    }

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("buttons")));
}

TEST_P (WidgetPictures, ToggleButtons)
{
    auto& laf = lf();
    const ButtonState states[] =
    {
        { "Metronome", false, false, false, true, 0 },
        { "Count-in", false, false, true, true, 0 },
        { "Loop", true, false, false, true, 0 },
        { "Loop", true, false, true, true, 0 },
        { "Pressed", false, true, true, true, 0 },
        { "Disabled", false, false, true, false, 0 },
    };

    CellSheet sheet (3, 140, 24, background());

    for (auto s : states)
    {
        sheet.add ([&laf, s] (juce::Graphics& g)
        {
            juce::ToggleButton button (s.text);
            button.setSize (140, 24);
            button.setToggleState (s.toggled, juce::dontSendNotification);
            button.setEnabled (s.enabled);
            laf.drawToggleButton (g, button, s.over, s.down);
        });
    }

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("toggles")));
}

TEST_P (WidgetPictures, ComboBoxes)
{
    auto& laf = lf();

    juce::ComboBox chosen, disabled, empty;

    for (auto* box : { &chosen, &disabled, &empty })
    {
        box->addItemList ({ "Standard tuning", "Drop D", "Open G" }, 1);
        box->setSize (180, 26);
    }

    chosen.setSelectedId (2, juce::dontSendNotification);
    disabled.setSelectedId (3, juce::dontSendNotification);
    disabled.setEnabled (false);
    empty.setTextWhenNothingSelected ("Choose a tuning");

    CellSheet sheet (3, 180, 26, background());

    for (auto* box : { &chosen, &disabled, &empty })
        sheet.add ([box] (juce::Graphics& g) { box->paintEntireComponent (g, true); });

    // The body under the mouse and pressed, as the application's combo boxes draw it.
    sheet.add ([&laf, &chosen] (juce::Graphics& g) { laf.drawComboBoxBody (g, 180, 26, false, true, 155, 0, 25, 26, chosen); });
    sheet.add ([&laf, &chosen] (juce::Graphics& g) { laf.drawComboBoxBody (g, 180, 26, true, true, 155, 0, 25, 26, chosen); });

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("comboboxes")));
}

TEST_P (WidgetPictures, SlidersOfEveryStyle)
{
    struct Setup
    {
        juce::Slider::SliderStyle style;
        juce::Slider::TextEntryBoxPosition box;
        int width, height;
        bool enabled;
    };

    const Setup setups[] =
    {
        { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox, 160, 30, true },
        { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight, 160, 30, true },
        { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox, 160, 30, false },
        { juce::Slider::LinearVertical, juce::Slider::TextBoxBelow, 60, 110, true },
        { juce::Slider::LinearBar, juce::Slider::TextBoxLeft, 160, 24, true },
        { juce::Slider::LinearBar, juce::Slider::NoTextBox, 160, 24, false },
        { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox, 30, 110, true },
        { juce::Slider::Rotary, juce::Slider::TextBoxBelow, 90, 110, true },
        { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox, 80, 80, false },
        { juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, 24, 24, true },
        { juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft, 120, 26, true },
        { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox, 160, 30, true },
        { juce::Slider::TwoValueVertical, juce::Slider::NoTextBox, 40, 110, true },
        { juce::Slider::ThreeValueHorizontal, juce::Slider::NoTextBox, 160, 30, true },
        { juce::Slider::ThreeValueVertical, juce::Slider::NoTextBox, 40, 110, true },
    };

    juce::OwnedArray<juce::Slider> sliders;
    CellSheet sheet (5, 160, 110, background());

    for (auto& s : setups)
    {
        auto* slider = sliders.add (new juce::Slider (s.style, s.box));
        slider->setRange (0.0, 10.0, 0.1);
        slider->setTextBoxStyle (s.box, false, 50, 22);

        if (slider->isTwoValue() || slider->isThreeValue())
        {
            slider->setMinAndMaxValues (2.0, 8.0, juce::dontSendNotification);

            if (slider->isThreeValue())
                slider->setValue (5.0, juce::dontSendNotification);
        }
        else
        {
            slider->setValue (3.0, juce::dontSendNotification);
        }

        slider->setEnabled (s.enabled);
        slider->setSize (s.width, s.height);
        sheet.add ([slider] (juce::Graphics& g) { slider->paintEntireComponent (g, true); });
    }

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("sliders")));
}

TEST_P (WidgetPictures, ScrollBars)
{
    auto& laf = lf();

    juce::ScrollBar vertical (true), horizontal (false);
    vertical.setBounds (0, 0, laf.getDefaultScrollbarWidth(), 150);
    horizontal.setBounds (0, 0, 150, laf.getDefaultScrollbarWidth());

    for (auto* bar : { &vertical, &horizontal })
    {
        bar->setRangeLimits (0.0, 100.0, juce::dontSendNotification);
        bar->setCurrentRange (20.0, 30.0, juce::dontSendNotification);
    }

    CellSheet sheet (4, 150, 150, background());
    sheet.add ([&] (juce::Graphics& g) { vertical.paintEntireComponent (g, true); });
    sheet.add ([&] (juce::Graphics& g) { horizontal.paintEntireComponent (g, true); });
    sheet.add ([&] (juce::Graphics& g)
    {
        laf.drawScrollbar (g, vertical, 0, 0, 17, 150, true, 30, 60, true, false);
        laf.drawScrollbar (g, horizontal, 30, 0, 120, 17, false, 40, 50, false, true);
    });
    sheet.add ([&] (juce::Graphics& g)
    {
        for (int direction = 0; direction < 4; ++direction)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (direction * 30, 0);
            laf.drawScrollbarButton (g, vertical, 20, 20, direction, true, direction == 1, direction == 2);
        }
    });

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("scrollbars")));
}

TEST_P (WidgetPictures, PopupMenu)
{
    auto& laf = lf();
    const auto icon = makeIcon();
    constexpr int width = 240, itemHeight = 26;

    struct Item
    {
        const char* text;
        const char* shortcut;
        bool separator, active, highlighted, ticked, subMenu, withIcon;
    };

    const Item items[] =
    {
        { "Open...", "Ctrl+O", false, true, false, false, false, false },
        { "Save", "Ctrl+S", false, true, true, false, false, false },
        { "", "", true, true, false, false, false, false },
        { "Loop", "", false, true, false, true, false, false },
        { "Export", "", false, false, false, false, false, false },
        { "Print", "", false, false, true, false, false, false },
        { "Recent songs", "", false, true, false, false, true, false },
        { "Favourite", "", false, true, false, true, false, true },
    };

    const int numItems = (int) std::size (items);
    const int height = numItems * itemHeight + itemHeight + 2 * 4;

    const auto picture = renderPicture (width, height, background(), [&] (juce::Graphics& g)
    {
        laf.drawPopupMenuBackground (g, width, height);
        laf.drawPopupMenuSectionHeader (g, { 2, 4, width - 4, itemHeight }, "Song");

        for (int i = 0; i < numItems; ++i)
        {
            auto& it = items[i];
            laf.drawPopupMenuItem (g, { 2, 4 + (i + 1) * itemHeight, width - 4, itemHeight }, it.separator, it.active,
                                   it.highlighted, it.ticked, it.subMenu, it.text, it.shortcut,
                                   it.withIcon ? icon.get() : nullptr, nullptr);
        }
    });

    EXPECT_TRUE (matchesGolden (picture, golden ("popupmenu")));

    const auto arrows = renderPicture (120, 40, background(), [&] (juce::Graphics& g)
    {
        laf.drawPopupMenuUpDownArrow (g, 120, 20, true);
        g.setOrigin (0, 20);
        laf.drawPopupMenuUpDownArrow (g, 120, 20, false);
    });

    EXPECT_TRUE (matchesGolden (arrows, golden ("popupmenu_arrows")));
}

TEST_P (WidgetPictures, MenuBar)
{
    auto& laf = lf();
    MenuNames model;
    juce::MenuBarComponent bar (&model);
    bar.setSize (320, laf.getDefaultMenuBarHeight());

    juce::MenuBarComponent disabledBar (&model);
    disabledBar.setSize (320, laf.getDefaultMenuBarHeight());
    disabledBar.setEnabled (false);

    const auto drawBar = [&laf] (juce::Graphics& g, juce::MenuBarComponent& menuBar, int openItem, int overItem)
    {
        const int h = menuBar.getHeight();
        laf.drawMenuBarBackground (g, menuBar.getWidth(), h, overItem >= 0, menuBar);

        int x = 0;
        const auto names = menuBar.getModel()->getMenuBarNames();

        for (int i = 0; i < names.size(); ++i)
        {
            const int w = laf.getMenuBarItemWidth (menuBar, i, names[i]);
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, 0);
            g.reduceClipRegion (0, 0, w, h);
            laf.drawMenuBarItem (g, w, h, i, names[i], i == overItem, i == openItem, overItem >= 0, menuBar);
            x += w;
        }
    };

    CellSheet sheet (1, 320, bar.getHeight(), background());
    sheet.add ([&] (juce::Graphics& g) { bar.paintEntireComponent (g, true); });
    sheet.add ([&] (juce::Graphics& g) { drawBar (g, bar, 1, -1); });
    sheet.add ([&] (juce::Graphics& g) { drawBar (g, bar, -1, 2); });
    sheet.add ([&] (juce::Graphics& g) { drawBar (g, disabledBar, -1, -1); });

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("menubar")));
}

TEST_P (WidgetPictures, Tabs)
{
    auto& laf = lf();

    juce::TabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
    juce::OwnedArray<juce::Component> pages;

    for (auto* name : { "Score", "Mixer", "Effects" })
        tabs.addTab (name, lf().editorBackgroundColour, pages.add (new juce::Component()), false);

    tabs.setCurrentTabIndex (1, false);
    tabs.setTabBarDepth (28);
    tabs.setSize (320, 120);

    EXPECT_TRUE (matchesGolden (renderComponent (tabs, background()), golden ("tabs_top")));

    juce::TabbedButtonBar leftBar (juce::TabbedButtonBar::TabsAtLeft);

    for (auto* name : { "Tracks", "Chords", "Lyrics" })
        leftBar.addTab (name, lf().editorBackgroundColour, -1);

    leftBar.setCurrentTabIndex (0, false);
    leftBar.setSize (28, 260);
    leftBar.getTabButton (2)->setEnabled (false);

    CellSheet sheet (4, 100, 28, background());

    for (int i = 0; i < 3; ++i)
    {
        sheet.add ([&laf, &tabs, i] (juce::Graphics& g)
        {
            auto* button = tabs.getTabbedButtonBar().getTabButton (i == 2 ? 0 : 2);
            laf.drawTabButton (*button, g, i == 0 || i == 1, i == 1);
        });
    }

    sheet.add ([&] (juce::Graphics& g) { laf.drawTabAreaBehindFrontButton (tabs.getTabbedButtonBar(), g, 100, 28); });

    EXPECT_TRUE (matchesGolden (renderComponent (leftBar, background()), golden ("tabs_left")));
    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("tabs_states")));
}

TEST_P (WidgetPictures, AlertWindows)
{
    auto& laf = lf();

    struct Alert
    {
        const char* name;
        juce::MessageBoxIconType icon;
        int numButtons;
    };

    const Alert alerts[] =
    {
        { "alert_question", juce::MessageBoxIconType::QuestionIcon, 3 },
        { "alert_warning", juce::MessageBoxIconType::WarningIcon, 1 },
        { "alert_info", juce::MessageBoxIconType::InfoIcon, 2 },
        { "alert_plain", juce::MessageBoxIconType::NoIcon, 2 },
    };

    for (auto& a : alerts)
    {
        std::unique_ptr<juce::AlertWindow> alert (laf.createAlertWindow ("Unsaved changes",
                                                                         "The song has changed since it was saved. "
                                                                         "Save it before closing?",
                                                                         "Save", "Discard", "Cancel",
                                                                         a.icon, a.numButtons, nullptr));
        EXPECT_TRUE (matchesGolden (renderComponent (*alert, background()), golden (a.name)));
    }
}

TEST_P (WidgetPictures, ProgressBars)
{
    auto& laf = lf();
    double progress = 0.0;
    juce::OwnedArray<juce::ProgressBar> bars;

    // A bar draws into its own bounds, as the widget passes them.
    const auto add = [&] (CellSheet& sheet, int width, int height, double value, juce::String text)
    {
        auto* bar = bars.add (new juce::ProgressBar (progress));
        bar->setSize (width, height);
        sheet.add ([&laf, bar, value, text] (juce::Graphics& g) { laf.drawProgressBar (g, *bar, bar->getWidth(), bar->getHeight(), value, text); });
    };

    CellSheet sheet (3, 200, 40, background());
    add (sheet, 200, 24, 0.0, {});
    add (sheet, 200, 24, 0.4, "40%");
    add (sheet, 200, 24, 0.999, "Almost");
    add (sheet, 200, 40, -1.0, "Waiting");
    add (sheet, 40, 40, 1.0, {});
    sheet.add ([&] (juce::Graphics& g)
    {
        clock.advance (1300.0);
        laf.drawProgressBar (g, *bars[4], 40, 40, -1.0, {});
        laf.drawSpinningWaitAnimation (g, laf.textColour, 60, 0, 40, 40);
    });

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("progressbars")));
}

TEST_P (WidgetPictures, TreeView)
{
    juce::TreeView tree;
    NamedItem root ("Instruments", true);
    auto* guitars = new NamedItem ("Guitars", true);
    auto* basses = new NamedItem ("Basses", false);
    auto* electric = new NamedItem ("Electric");

    root.addSubItem (guitars);
    root.addSubItem (basses);
    root.addSubItem (new NamedItem ("Drums"));
    guitars->addSubItem (electric);
    guitars->addSubItem (new NamedItem ("Acoustic"));
    basses->addSubItem (new NamedItem ("Fretless"));

    tree.setRootItem (&root);
    tree.setSize (220, 180);
    electric->setSelected (true, true);

    // The tree lays its rows out asynchronously.
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return tree.getViewport()->getViewedComponent()->getNumChildComponents() >= 6; }));

    EXPECT_TRUE (matchesGolden (renderComponent (tree, background()), golden ("treeview")));
    tree.setRootItem (nullptr);
}

TEST_P (WidgetPictures, Tooltips)
{
    auto& laf = lf();
    const juce::String shortTip ("Loop the selected bars");
    const juce::String longTip ("Plays the song from the caret with the count-in, the metronome and every track "
                                "that is not muted, and stops at the end of the last bar or of the loop");

    for (auto& [tip, name] : { std::pair (shortTip, "tooltip_short"), std::pair (longTip, "tooltip_long") })
    {
        const auto bounds = laf.getTooltipBounds (tip, { 100, 100 }, { 0, 0, 1000, 800 });
        const auto picture = renderPicture (bounds.getWidth(), bounds.getHeight(), background(), [&] (juce::Graphics& g)
        {
            laf.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
        });

        EXPECT_TRUE (matchesGolden (picture, golden (name)));
    }
}

TEST_P (WidgetPictures, CallOutBox)
{
    juce::Component parent;
    parent.setSize (280, 170);

    juce::Label content ({}, "Tempo: 120 bpm");
    content.setSize (150, 40);

    {
        juce::CallOutBox box (content, { 20, 10, 40, 20 }, &parent);
        EXPECT_TRUE (matchesGolden (renderComponent (parent, background()), golden ("calloutbox")));
    }
}

TEST_P (WidgetPictures, DocumentWindow)
{
    juce::DocumentWindow window ("Untitled song", lf().toolbarColour, juce::DocumentWindow::allButtons, false);
    window.setUsingNativeTitleBar (false);
    window.setResizable (true, true);
    window.setSize (320, 140);

    EXPECT_TRUE (matchesGolden (renderComponent (window, background()), golden ("documentwindow")));
}

TEST_P (WidgetPictures, SwitchesAndShadows)
{
    auto& laf = lf();
    const ButtonState states[] =
    {
        { "Click", false, false, false, true, 0 },
        { "Click", false, false, true, true, 0 },
        { "Click", true, false, false, true, 0 },
        { "Click", false, true, true, true, 0 },
        { "Click", false, false, true, false, 0 },
    };

    // Each state as an on/off switch, as a switch with its text at the left, at the right, and in
    // the alert style.
    CellSheet sheet (5, 120, 60, background());

    for (int kind = 0; kind < 4; ++kind)
    {
        for (auto s : states)
        {
            sheet.add ([&laf, s, kind] (juce::Graphics& g)
            {
                juce::ToggleButton button (s.text);
                button.setSize (120, kind == 0 ? 60 : 24);
                button.setToggleState (s.toggled, juce::dontSendNotification);
                button.setEnabled (s.enabled);

                if (kind == 0)
                    laf.drawOnOffSwitch (g, button, s.over, s.down);
                else
                    laf.drawSwitchButton (g, button, s.over, s.down, kind != 2, kind == 3);
            });
        }
    }

    sheet.add ([&laf] (juce::Graphics& g) { laf.drawEdgeShadow (g, 10, 25, 100, true, 1.0f); });
    sheet.add ([&laf] (juce::Graphics& g) { laf.drawEdgeShadow (g, 10, 35, 100, false, 1.5f); });
    sheet.add ([&laf] (juce::Graphics& g) { laf.drawSideShadow (g, 60, 5, 50, true, 1.0f); });
    sheet.add ([&laf] (juce::Graphics& g) { laf.drawSideShadow (g, 60, 5, 50, false, 2.0f); });

    EXPECT_TRUE (matchesGolden (sheet.getImage(), golden ("switches")));
}

INSTANTIATE_TEST_SUITE_P (Themes, WidgetPictures, ::testing::Bool(),
                          [] (const auto& info) { return std::string (themeName (info.param)); });
