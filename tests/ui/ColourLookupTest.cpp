#include "UiTestSupport.h"

using namespace pvl::test::ui;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace colour_lookup_test
{
    /** The answer a theme should give for an id when nothing rules it out. */
    struct Expected
    {
        int colourId;
        const char* what;
        juce::Colour (*answer) (const cmn::BaseLookAndFeel&);
    };

    juce::Colour fixed (juce::uint32 argb)     { return juce::Colour (argb); }

    const Expected knownIds[] =
    {
        { juce::TextEditor::textColourId,              "text editor text",        [] (auto& lf) { return lf.textColour; } },
        { juce::CaretComponent::caretColourId,         "caret",                   [] (auto& lf) { return lf.textColour; } },
        { juce::ComboBox::textColourId,                "combo text",              [] (auto& lf) { return lf.textColour; } },
        { juce::AlertWindow::textColourId,             "alert text",              [] (auto& lf) { return lf.textColour; } },
        { juce::TooltipWindow::textColourId,           "tooltip text",            [] (auto& lf) { return lf.textColour; } },
        { juce::ListBox::textColourId,                 "list text",               [] (auto& lf) { return lf.textColour; } },
        { juce::DrawableButton::textColourId,          "drawable button text",    [] (auto& lf) { return lf.textColour; } },
        { juce::TextEditor::highlightColourId,         "editor highlight",        [] (auto& lf) { return lf.accentColour; } },
        { juce::TextEditor::focusedOutlineColourId,    "editor focus outline",    [] (auto& lf) { return lf.accentColour; } },
        { juce::HyperlinkButton::textColourId,         "hyperlink",               [] (auto& lf) { return lf.accentColour; } },
        { juce::DrawableButton::textColourOnId,        "drawable button text on", [] (auto& lf) { return lf.accentColour; } },
        { juce::TextEditor::highlightedTextColourId,   "highlighted text",        [] (auto& lf) { return lf.highlightedTextColour; } },
        { juce::TextEditor::outlineColourId,           "editor outline",          [] (auto& lf) { return lf.outlineColour; } },
        { juce::TreeView::linesColourId,               "tree lines",              [] (auto& lf) { return lf.outlineColour; } },
        { juce::TabbedButtonBar::frontOutlineColourId, "front tab outline",       [] (auto& lf) { return lf.outlineColour; } },
        { juce::TextEditor::backgroundColourId,        "editor background",       [] (auto& lf) { return lf.editorBackgroundColour; } },
        { juce::CodeEditorComponent::lineNumberBackgroundId, "line numbers",      [] (auto& lf) { return lf.editorBackgroundColour; } },
        { juce::BubbleComponent::backgroundColourId,   "bubble background",       [] (auto& lf) { return lf.windowBackgroundColour; } },
        { juce::AlertWindow::backgroundColourId,       "alert background",        [] (auto& lf) { return lf.windowBackgroundColour; } },
        { juce::ResizableWindow::backgroundColourId,   "window background",       [] (auto& lf) { return lf.windowBackgroundColour; } },
        { juce::TooltipWindow::backgroundColourId,     "tooltip background",      [] (auto& lf) { return lf.toolbarColour; } },
        { juce::TabbedComponent::backgroundColourId,   "tab page background",     [] (auto& lf) { return lf.toolbarColour; } },
        { juce::ListBox::backgroundColourId,           "list background",         [] (auto& lf) { return lf.buttonColour; } },
        { juce::TreeView::selectedItemBackgroundColourId, "tree selection",       [] (auto& lf) { return lf.buttonOverColour; } },
        { juce::TreeView::backgroundColourId,          "tree background",         [] (auto&)    { return fixed (0x00ffffff); } },
        { juce::TreeView::oddItemsColourId,            "tree odd rows",           [] (auto&)    { return fixed (0x00ffffff); } },
        { 0x1005000,                                   "keyboard white note",     [] (auto&)    { return fixed (0xffffffff); } },
        { 0x1005003,                                   "keyboard mouse over",     [] (auto&)    { return fixed (0x80ffff00); } },
        { 0x1005008,                                   "keyboard shadow",         [] (auto&)    { return fixed (0x4c000000); } },
        { juce::Label::textColourId,                   "label text (unused)",     [] (auto&)    { return fixed (0xffff00ff); } },
        { juce::TextButton::buttonColourId,            "button colour (unused)",  [] (auto&)    { return fixed (0xffff00ff); } },
        { juce::Slider::thumbColourId,                 "slider thumb (unused)",   [] (auto&)    { return fixed (0xffff00ff); } },
        { juce::PopupMenu::backgroundColourId,         "menu background (unused)",[] (auto&)    { return fixed (0xffff00ff); } },
        { juce::Slider::textBoxOutlineColourId,        "slider box outline",      [] (auto&)    { return fixed (0xffff00ff); } },
        { juce::ComboBox::focusedOutlineColourId,      "combo focus (unknown)",   [] (auto&)    { return fixed (0xffff0000); } },
        { juce::Label::backgroundWhenEditingColourId,  "label editing (unknown)", [] (auto&)    { return fixed (0xffff0000); } },
        { juce::TabbedButtonBar::tabTextColourId,      "tab text (unknown)",      [] (auto&)    { return fixed (0xffff0000); } },
        { 0x1234567,                                   "made-up id",              [] (auto&)    { return fixed (0xffff0000); } },
    };

    /** A component whose opacity a test chooses. */
    struct Asker : juce::Component
    {
        explicit Asker (bool opaque)    { setOpaque (opaque); }
    };

    class ColourLookup : public ::testing::TestWithParam<bool> {};
}
using namespace colour_lookup_test;

TEST_P (ColourLookup, KnownIdsGiveTheThemeColoursAndOthersTheFallback)
{
    const auto& lf = theme (GetParam());
    const Asker opaque (true);

    for (auto& e : knownIds)
    {
        SCOPED_TRACE (e.what);
        const auto expected = e.answer (lf);
        EXPECT_EQ (lf.findColour (e.colourId).getARGB(), expected.getARGB());
        EXPECT_EQ (lf.findColour (e.colourId, &opaque).getARGB(), expected.getARGB());
    }
}

TEST_P (ColourLookup, BackgroundIdsAskedByComponentsThatAreNotOpaqueAreTransparent)
{
    const auto& lf = theme (GetParam());
    const Asker clear (false), opaque (true);

    const int backgroundIds[] = { juce::TextEditor::backgroundColourId, juce::AlertWindow::backgroundColourId,
                                  juce::ResizableWindow::backgroundColourId, juce::TooltipWindow::backgroundColourId,
                                  juce::TabbedComponent::backgroundColourId, juce::ListBox::backgroundColourId,
                                  juce::Label::backgroundColourId, juce::PopupMenu::backgroundColourId,
                                  juce::CodeEditorComponent::backgroundColourId };

    for (auto id : backgroundIds)
    {
        SCOPED_TRACE (juce::String::toHexString (id).toStdString());
        EXPECT_EQ (lf.findColour (id, &clear).getARGB(), 0x00ffffffu);
        EXPECT_EQ (lf.findColour (id, &opaque).getARGB(), lf.findColour (id).getARGB());
    }

    // Ids that are not backgrounds keep their answer whoever asks.
    EXPECT_EQ (lf.findColour (juce::TextEditor::textColourId, &clear), lf.textColour);
    EXPECT_EQ (lf.findColour (juce::CodeEditorComponent::lineNumberBackgroundId, &clear), lf.editorBackgroundColour);
    EXPECT_EQ (lf.findColour (juce::BubbleComponent::backgroundColourId, &clear), lf.windowBackgroundColour);
}

TEST_P (ColourLookup, JuceWidgetsReadTheSameAnswersAsTheirOwnersWould)
{
    auto& lf = theme (GetParam());
    useTheme (GetParam());

    // JUCE's widgets ask the table without the asker: they get what the widget that owns the id gets.
    juce::TextEditor editor;
    juce::TreeView tree;
    juce::AlertWindow alert ("t", "m", juce::MessageBoxIconType::NoIcon);
    juce::TooltipWindow tooltip (nullptr, 0);

    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), lf.textColour);
    EXPECT_EQ (editor.findColour (juce::TextEditor::highlightColourId), lf.accentColour);
    EXPECT_EQ (tree.findColour (juce::TreeView::selectedItemBackgroundColourId), lf.buttonOverColour);
    EXPECT_EQ (alert.findColour (juce::AlertWindow::backgroundColourId), lf.findColour (juce::AlertWindow::backgroundColourId, &alert));
    EXPECT_EQ (tooltip.findColour (juce::TooltipWindow::backgroundColourId), lf.findColour (juce::TooltipWindow::backgroundColourId, &tooltip));
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), lf.findColour (juce::TextEditor::backgroundColourId, &editor));
    EXPECT_EQ (editor.findColour (juce::Label::textColourId).getARGB(), 0xffff00ffu);
    EXPECT_EQ (editor.findColour (juce::ComboBox::focusedOutlineColourId).getARGB(), 0xffff0000u);
    EXPECT_EQ (tree.findColour (juce::TreeView::backgroundColourId).getARGB(), 0x00ffffffu);

    // A colour set on the component wins over the look-and-feel's, for the drawing code too.
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::orange);
    EXPECT_EQ (cmn::BaseLookAndFeel::getComponentColour (editor, juce::TextEditor::textColourId), juce::Colours::orange);
    EXPECT_EQ (cmn::BaseLookAndFeel::getComponentColour (tree, juce::TreeView::linesColourId), lf.outlineColour);
}

TEST_P (ColourLookup, ThemeSchemeAndMenuColours)
{
    const bool dark = GetParam();
    const auto& lf = theme (dark);

    struct Row { juce::Colour value; juce::uint32 light, dark; const char* name; };
    const Row rows[] =
    {
        { lf.darkAccentColour,        0xff135995, 0xff202020, "darkAccent" },
        { lf.textColour,              0xff202020, 0xffd2d5d9, "text" },
        { lf.outlineColour,           0xffc2c2c2, 0xff484848, "outline" },
        { lf.editorBackgroundColour,  0xffffffff, 0xff181818, "editorBackground" },
        { lf.toolbarColour,           0xffe6e6e6, 0xff202020, "toolbar" },
        { lf.windowBackgroundColour,  0xfff2f2f2, 0xff171717, "windowBackground" },
        { lf.editorPanelColour,       0xffe6e6e6, 0xff302d2b, "editorPanel" },
        { lf.shadowColour,            0x80000000, 0xff000000, "shadow" },
        { lf.buttonColour,            0xfffafafa, 0xff2e2e31, "button" },
        { lf.buttonOutlineColour,     0xffababab, 0xffbebebe, "buttonOutline" },
        { lf.buttonOverColour,        0xffd7e2f3, 0xff464646, "buttonOver" },
        { lf.buttonDownColour,        0xffaabfdf, 0xff606060, "buttonDown" },
        { lf.accentColour,            0xff0078d7, 0xff0078d7, "accent" },
        { lf.faintAccentColour,       0x4c0078d7, 0x4c0078d7, "faintAccent" },
        { lf.progressColour,          0xff06b025, 0xff06b025, "progress" },
        { lf.menuColours[cmn::BaseLookAndFeel::menuBackground],            0xfff2f2f2, 0xff171717, "menu background" },
        { lf.menuColours[cmn::BaseLookAndFeel::menuHighlightedBackground], 0xffd7e2f3, 0xff464646, "menu highlight" },
        { lf.menuColours[cmn::BaseLookAndFeel::menuSeparator],             0xffc2c2c2, 0xff484848, "menu separator" },
        { lf.menuColours[cmn::BaseLookAndFeel::menuHeaderText],            0xff202020, 0xffd2d5d9, "menu header" },
    };

    for (auto& r : rows)
        EXPECT_EQ (r.value.getARGB(), dark ? r.dark : r.light) << r.name;

    EXPECT_EQ (lf.isDarkTheme(), dark);
    EXPECT_EQ (lf.usesDarkScore(), dark);
    EXPECT_EQ (lf.getDarkFlag(), dark);
    EXPECT_FALSE (lf.usesThemePanelGradient());
}

TEST (ColourLookupThemes, MenusStayTransparentUntilTheirColoursAreFilled)
{
    cmn::DarkGrayLookAndFeel fresh;

    for (auto c : fresh.menuColours)
        EXPECT_EQ (c.getARGB(), 0u);

    fresh.updateMenuColours();
    EXPECT_EQ (fresh.menuColours[cmn::BaseLookAndFeel::menuText], fresh.textColour);

    // A changed scheme reaches both the menus and the table JUCE's widgets read once the menu
    // colours are brought up to date.
    fresh.textColour = juce::Colours::orange;
    fresh.updateMenuColours();
    EXPECT_EQ (fresh.menuColours[cmn::BaseLookAndFeel::menuText], juce::Colours::orange);
    EXPECT_EQ (fresh.juce::LookAndFeel::findColour (juce::ComboBox::textColourId), juce::Colours::orange);
}

INSTANTIATE_TEST_SUITE_P (Themes, ColourLookup, ::testing::Bool(),
                          [] (const auto& info) { return std::string (themeName (info.param)); });
