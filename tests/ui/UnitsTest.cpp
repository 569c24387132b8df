#include "UiTestSupport.h"

using namespace pvl::test::ui;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace units_test
{
    class Units : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override   { useTheme (GetParam()); }
    };
}
using namespace units_test;

TEST_P (Units, SizesDerivedFromTheFont)
{
    auto& lf = theme (GetParam());
    juce::TextButton button ("OK");
    juce::ScrollBar scrollBar (true);
    scrollBar.setSize (17, 200);

    // "W" is 15.29 pixels wide in DejaVu Sans at 18 pixels: the letter unit is 16.
    constexpr int expectedCharWidth = 16;
    EXPECT_NEAR (cmn::BaseLookAndFeel::measureLetterUnit (lf.font), 15.79, 0.01);

    struct Row { const char* what; double actual; double expected; };
    const auto d = [] (auto v) { return (double) v; };
    const Row rows[] =
    {
        { "font height",                    d (lf.font.getHeight()),                          d (18.0) },
        { "line height",                    d (lf.lineHeight),                                d (18.0) },
        { "letter unit",                    d (lf.charWidth),                                 d (expectedCharWidth) },
        { "small font",                     d (lf.smallFont.getHeight()),                     d (13.0) },
        { "medium font",                    d (lf.mediumFont.getHeight()),                    d (23.0) },
        { "medium bold font",               d (lf.mediumBoldFont.getHeight()),                d (23.0) },
        { "large font",                     d (lf.largeFont.getHeight()),                     d (29.0) },
        { "bold font",                      d (lf.boldFont.getHeight()),                      d (18.0) },
        { "alert button height",            d (lf.getAlertWindowButtonHeight()),              d (32.0) },
        { "alert title font",               d (lf.getAlertWindowTitleFont().getHeight()),     d (18.0 * 1.15) },
        { "menu bar height",                d (lf.getDefaultMenuBarHeight()),                 d (24.0) },
        { "scroll bar width",               d (lf.getDefaultScrollbarWidth()),                d (17.0) },
        { "scroll bar button",              d (lf.getScrollbarButtonSize (scrollBar)),        d (19.0) },
        { "minimum scroll thumb",           d (lf.getMinimumScrollbarThumbSize (scrollBar)),  d (34.0) },
        { "text button font, 20 high",      d (lf.getTextButtonFont (button, 20).getHeight()), d (12.0) },
        { "text button font, 40 high",      d (lf.getTextButtonFont (button, 40).getHeight()), d (18.0) },
        { "uiScaleX (1)",                   d (cmn::uiScaleX (1.0f)),                         d (18.0) },
        { "uiScaleX (1.8): a button",       d (cmn::uiScaleX (1.8f)),                         d (32.0) },
        { "uiScaleX (0.2)",                 d (cmn::uiScaleX (0.2f)),                         d (4.0) },
        { "uiScaleX (24): a wizard",        d (cmn::uiScaleX (24.0f)),                        d (432.0) },
        { "uiScaleY (1)",                   d (cmn::uiScaleY (1.0f)),                         d (expectedCharWidth) },
        { "uiScaleY (42.6): a wizard",      d (cmn::uiScaleY (42.6f)),                        d (juce::roundToInt (42.6f * (float) expectedCharWidth)) },
        { "uiScaleY (0.75)",                d (cmn::uiScaleY (0.75f)),                        d (juce::roundToInt (0.75f * (float) expectedCharWidth)) },
    };

    for (auto& r : rows)
        EXPECT_NEAR (r.actual, r.expected, 1.0e-4) << r.what;

    EXPECT_TRUE (lf.boldFont.isBold());
    EXPECT_TRUE (lf.mediumBoldFont.isBold());
    EXPECT_TRUE (lf.underlinedFont.isUnderlined());
    EXPECT_FALSE (lf.font.isBold());
}

TEST_P (Units, TheUiFontIsThePinnedTypeface)
{
    auto& lf = theme (GetParam());

    EXPECT_EQ (lf.font.getTypefaceName(), "DejaVu Sans");
    EXPECT_EQ (lf.boldFont.getTypefacePtr()->getStyle(), "Bold");

    // Fonts made by JUCE's widgets by name reach the same faces through the look-and-feel.
    const juce::Font byName (juce::Font::getDefaultSansSerifFontName(), 18.0f, juce::Font::plain);
    const juce::Font byNameBold (juce::Font::getDefaultSansSerifFontName(), 18.0f, juce::Font::bold);
    EXPECT_EQ (byName.getTypefacePtr()->getName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ (byName.getStringWidthFloat ("Wavy"), lf.font.getStringWidthFloat ("Wavy"));
    EXPECT_FLOAT_EQ (byNameBold.getStringWidthFloat ("Wavy"), lf.boldFont.getStringWidthFloat ("Wavy"));
    EXPECT_GT (lf.boldFont.getStringWidthFloat ("Wavy"), lf.font.getStringWidthFloat ("Wavy"));
}

TEST_P (Units, WidgetSizesFollowTheText)
{
    auto& lf = theme (GetParam());

    // A toggle button grows to its text plus room for the tick box.
    juce::ToggleButton toggle ("Loop");
    toggle.setSize (10, 20);
    lf.changeToggleButtonWidthToFitText (toggle);
    const int textWidth = (int) std::ceil (lf.font.getStringWidthFloat ("Loop"));
    EXPECT_EQ (toggle.getWidth(), textWidth + 20 + 32);
    toggle.setSize (10, 30);
    lf.changeToggleButtonWidthToFitText (toggle);
    EXPECT_EQ (toggle.getWidth(), textWidth + 56);

    juce::TextButton button ("Cancel");
    EXPECT_EQ (lf.getTextButtonWidthToFitText (button, 32),
               32 + (int) std::ceil (lf.getTextButtonFont (button, 32).getStringWidthFloat ("Cancel")));

    // Popup items: separators are half a standard item; text items leave room for the tick and arrow.
    int w = 0, h = 0;
    lf.getIdealPopupMenuItemSize ({}, true, 24, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 12);
    lf.getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (h, 10);
    lf.getIdealPopupMenuItemSize ("Open", false, 0, w, h);
    EXPECT_EQ (h, juce::roundToInt (18.0f * 1.3f));
    EXPECT_EQ (w, (int) std::ceil (lf.font.getStringWidthFloat ("Open")) + 2 * h);
    lf.getIdealPopupMenuItemSize ("Open", false, 13, w, h);
    EXPECT_EQ (h, 13);
    EXPECT_EQ (w, (int) std::ceil (lf.font.withHeight (13.0f / 1.3f).getStringWidthFloat ("Open")) + 26);

    EXPECT_EQ (lf.getPopupMenuBorderSize(), 2);
    EXPECT_EQ (lf.getPopupMenuBorderSizeWithOptions (juce::PopupMenu::Options().withMinimumWidth (300)), 2);
    EXPECT_EQ (lf.getPropertyPanelSectionHeaderHeight ({}), 0);
    EXPECT_EQ (lf.getPropertyPanelSectionHeaderHeight ("Audio"), 22);
}

INSTANTIATE_TEST_SUITE_P (Themes, Units, ::testing::Bool(),
                          [] (const auto& info) { return std::string (themeName (info.param)); });
