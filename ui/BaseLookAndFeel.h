#pragma once

#include "ui/AppLabel.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <functional>
#include <memory>

namespace cmn
{
    /** The application's one look-and-feel: the colour scheme, the fonts and layout units, and the
        drawing of every JUCE widget in every window of both application sides.

        It derives from juce::LookAndFeel itself rather than one of JUCE's ready-made look-and-feels,
        so every widget is drawn here; many bodies keep the geometry of juce::LookAndFeel_V2 with the
        scheme's colours. The base is never used alone: the light theme (StandardLookAndFeel) and the
        dark theme (DarkGrayLookAndFeel) change its colour defaults and a few of its questions.

        The public members are read directly by widgets of every subsystem, through
        cmn::getAppLookAndFeel() or a component's look-and-feel. Message thread only.
    */
    class BaseLookAndFeel : public juce::LookAndFeel
    {
    public:
        //==============================================================================
        /** Builds the fonts, the layout units and the base colour scheme. */
        BaseLookAndFeel();

        ~BaseLookAndFeel() override;

        //==============================================================================
        /** The entries of menuColours, in order. */
        enum MenuColourIndex
        {
            menuBackground = 0,
            menuHighlightedBackground,
            menuOutline,
            menuSeparator,
            menuText,
            menuHighlightedText,
            menuHeaderText,
            numMenuColours
        };

        /** Answer of the colour lookup for ids it does not know. */
        static constexpr juce::uint32 unknownColourId = 0xffff0000;

        /** Answer of the colour lookup for JUCE's ids that the application never draws with. */
        static constexpr juce::uint32 unusedColourId = 0xffff00ff;

        /** Answer of the colour lookup for a background id asked by a component that is not opaque. */
        static constexpr juce::uint32 transparentBackground = 0x00ffffff;

        /** The height of the UI font when nothing else is chosen. */
        static constexpr float defaultFontHeight = 18.0f;

        //==============================================================================
        int lineHeight = 0;                                 ///< vertical layout unit: the UI font's height, rounded
        int charWidth = 0;                                  ///< horizontal layout unit: the width of "W", rounded
        std::array<juce::Colour, numMenuColours> menuColours {}; ///< the popup-menu colours, filled by updateMenuColours

        juce::Font font;                                    ///< the UI font
        juce::Font boldFont;                                ///< section and panel headers
        juce::Font plainFont;                               ///< a copy of font
        juce::Font underlinedFont;                          ///< font, underlined
        juce::Font smallFont;                               ///< two thirds of the UI font's height
        juce::Font largeFont;                               ///< one and a half times the UI font's height
        juce::Font mediumFont;                              ///< five quarters of the UI font's height
        juce::Font mediumBoldFont;                          ///< mediumFont, bold

        juce::Colour highlightedTextColour  { 0xfffcfcfc }; ///< text on the accent colour
        juce::Colour alertColour            { 0xffe51400 }; ///< red marker colour (current item in editors)
        juce::Colour accentColour           { 0xff0078d7 }; ///< selection, keyboard focus, toggled-on state
        juce::Colour darkAccentColour       { 0xff135995 };
        juce::Colour faintAccentColour;                     ///< accentColour with alpha 0x4c
        juce::Colour strongTextColour       { 0xff101010 };
        juce::Colour altBackgroundColour    { 0xfff2f2f2 };
        juce::Colour textColour             { 0xff202020 }; ///< ordinary text
        juce::Colour outlineColour          { 0xffc2c2c2 }; ///< frames, outlines, lines
        juce::Colour editorBackgroundColour { 0xffffffff }; ///< text editors and editable boxes
        juce::Colour toolbarColour          { 0xffe6e6e6 }; ///< tooltips, toolbars, tab areas
        juce::Colour windowBackgroundColour { 0xfff2f2f2 }; ///< windows, alert boxes, bubbles, menus
        juce::Colour editorPanelColour      { 0xffe6e6e6 }; ///< plug-in editor and plug-in window backgrounds
        juce::Colour progressColour         { 0xff06b025 }; ///< level bars, progress bars, slider fill
        juce::Colour warningColour          { 0xfff34f48 };
        juce::Colour shadowColour           { 0x80000000 }; ///< drop shadows
        float gradientAmount = 0.4f;                        ///< how much gradient fills brighten their top colour
        juce::Colour buttonColour           { 0xfffafafa }; ///< button faces in the normal state, list backgrounds
        juce::Colour buttonOutlineColour    { 0xffababab }; ///< button and box outlines
        juce::Colour buttonOverColour       { 0xffdadada }; ///< mouse-over state
        juce::Colour buttonDownColour       { 0xffc2c2c2 }; ///< pressed state
        juce::Colour purpleColour           { 0xffb55fd2 };
        juce::Colour tealColour             { 0xff008080 };

        std::unique_ptr<juce::Drawable> folderImage;        ///< the file browser's folder icon, made on first use
        std::unique_ptr<juce::Drawable> documentImage;      ///< the file browser's document icon, made on first use
        juce::DropShadowEffect bubbleShadow;                ///< the component effect of bubbles

        //==============================================================================
        /** Fills menuColours from the scheme colours and puts the scheme into the colour table that
            JUCE's own widgets read; run it after changing scheme colours. */
        virtual void updateMenuColours();

        /** Fills the tick mark into the area, proportions kept and centred, in the current colour. */
        virtual void drawTickMark (juce::Graphics&, juce::Rectangle<float> area);

        /** The tick-mark outline fitted into a box at the origin of width 2 × height and the height given. */
        virtual juce::Path createTickMarkPath (float height);

        /** True for the dark theme: helpers choose darker shadows and dark gradients by it. */
        virtual bool isDarkTheme() const                    { return false; }

        /** True when score and tablature views should draw light on dark. */
        virtual bool usesDarkScore() const                  { return false; }

        /** True when panels take the theme gradient in every theme. */
        virtual bool usesThemePanelGradient() const         { return false; }

        //==============================================================================
        /** The colour lookup: the theme's answer for a colour id, asked with or without the component
            that draws. A background id asked by a component that is not opaque gives transparent
            white; ids the table does not hold give red. */
        juce::Colour findColour (int colourId, const juce::Component* asker = nullptr) const noexcept;

        /** The colour a component draws with: its own colour for the id when one is set on it,
            otherwise its look-and-feel's answer for it as the asker. */
        static juce::Colour getComponentColour (const juce::Component&, int colourId);

        /** The width of "W" in the font plus 0.5; rounded, it is the letter unit. */
        static float measureLetterUnit (const juce::Font&);

        /** Copies of the UI fonts. */
        juce::Font getFont() const                          { return font; }
        juce::Font getBoldFont() const                      { return boldFont; }

        //==============================================================================
        /** Gives a slider a function whose layout getSliderLayout returns in place of the computed one
            (an empty function removes it). The function lives as long as the slider. */
        static void setSliderLayoutFunction (juce::Slider&, std::function<juce::Slider::SliderLayout()>);

        /** What alert windows need of the app-global object: the window that alerts without an owner
            belong to, and the notifications of alerts showing and hiding. */
        struct AlertHost
        {
            virtual ~AlertHost() = default;

            /** The main client window, or null while there is none. */
            virtual juce::Component* getAlertParentWindow() = 0;

            /** Called whenever an application alert window becomes visible. */
            virtual void alertWindowShown() = 0;

            /** Called whenever an application alert window is hidden. */
            virtual void alertWindowHidden() = 0;
        };

        /** Registers the app-global object for the alert windows (null when it goes away). */
        static void setAlertHost (AlertHost*) noexcept;

        /** The registered alert host, or null. */
        static AlertHost* getAlertHost() noexcept;

        //==============================================================================
        // juce::LookAndFeel
        juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
        void drawSpinningWaitAnimation (juce::Graphics&, const juce::Colour&, int x, int y, int w, int h) override;
        juce::Path getTickShape (float height) override;
        juce::Path getCrossShape (float height) override;
        std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;
        std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component&) override;

        //==============================================================================
        // Scroll bars
        bool areScrollbarButtonsVisible() override;
        void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                                  bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
        void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                            bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                            bool isMouseOver, bool isMouseDown) override;
        juce::ImageEffectFilter* getScrollbarEffect() override;
        int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
        int getDefaultScrollbarWidth() override;
        int getScrollbarButtonSize (juce::ScrollBar&) override;

        //==============================================================================
        // Buttons
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool isMouseOverButton, bool isButtonDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        int getTextButtonWidthToFitText (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
        void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
        void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                          bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;
        void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isMouseOverButton, bool isButtonDown) override;
        void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                              const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;

        /** The fill and outline colours of a button face in the given state. */
        void getButtonColours (bool enabled, bool toggled, bool focused, bool down, bool over,
                               juce::Colour& fill, juce::Colour& outline) const;

        /** A button's face for its state; a toggled button takes the explicit colour when it is not
            fully transparent. Corners are rounded where no edge is connected. */
        void drawButtonShape (juce::Graphics&, juce::Button&, bool drawOutline, bool over, bool down,
                              juce::Colour explicitColour);

        /** A text button's text inside the horizontal span from leftX to rightEdge. */
        void drawTextButtonText (juce::Graphics&, juce::TextButton&, int leftX, int rightEdge,
                                 juce::Justification);

        //==============================================================================
        // Text editors
        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

        //==============================================================================
        // File browser
        const juce::Drawable* getDefaultFolderImage() override;
        const juce::Drawable* getDefaultDocumentFileImage() override;
        juce::AttributedString createFileChooserHeaderText (const juce::String& title,
                                                            const juce::String& instructions) override;
        void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&,
                                 const juce::String& filename, juce::Image* icon,
                                 const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                                 bool isDirectory, bool isItemSelected, int itemIndex,
                                 juce::DirectoryContentsDisplayComponent&) override;
        juce::Button* createFileBrowserGoUpButton() override;
        void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                         juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                         juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

        //==============================================================================
        // Tree views
        void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                       juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;
        bool areLinesDrawnForTreeView (juce::TreeView&) override;
        int getTreeViewIndentSize (juce::TreeView&) override;

        //==============================================================================
        // Bubbles
        void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                         const juce::Rectangle<float>& body) override;

        /** Gives a bubble the look-and-feel's shadow as its component effect. */
        void setComponentEffectForBubbleComponent (juce::BubbleComponent&);

        //==============================================================================
        // Alert windows
        juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                              const juce::String& button1, const juce::String& button2,
                                              const juce::String& button3, juce::MessageBoxIconType,
                                              int numButtons, juce::Component* associatedComponent) override;
        void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                           juce::TextLayout&) override;
        int getAlertBoxWindowFlags() override;
        juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
        int getAlertWindowButtonHeight() override;
        juce::Font getAlertWindowTitleFont() override;
        juce::Font getAlertWindowMessageFont() override;
        juce::Font getAlertWindowFont() override;

        //==============================================================================
        // Popup menus and menu bars
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                                 const juce::PopupMenu::Options&) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                                bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                const juce::String& text, const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColour) override;
        void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted,
                                           const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;
        void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                         const juce::String& sectionName) override;
        void drawPopupMenuSectionHeaderWithOptions (juce::Graphics&, const juce::Rectangle<int>& area,
                                                    const juce::String& sectionName,
                                                    const juce::PopupMenu::Options&) override;
        juce::Font getPopupMenuFont() override;
        void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
        void drawPopupMenuUpDownArrowWithOptions (juce::Graphics&, int width, int height, bool isScrollUpArrow,
                                                  const juce::PopupMenu::Options&) override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override;
        void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight,
                                                   const juce::PopupMenu::Options&) override;
        int getMenuWindowFlags() override;
        void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                    juce::MenuBarComponent&) override;
        int getDefaultMenuBarHeight() override;
        int getMenuBarItemWidth (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
        juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
        void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                              bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                              juce::MenuBarComponent&) override;
        juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
        void preparePopupMenuWindow (juce::Component&) override;
        bool shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options&) override;
        int getPopupMenuBorderSize() override;
        int getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&) override;
        void drawPopupMenuColumnSeparatorWithOptions (juce::Graphics&, const juce::Rectangle<int>& bounds,
                                                      const juce::PopupMenu::Options&) override;
        int getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&) override;

        //==============================================================================
        // Combo boxes and labels
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
        void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

        void drawLabel (juce::Graphics&, juce::Label&) override;
        juce::Font getLabelFont (juce::Label&) override;
        juce::BorderSize<int> getLabelBorderSize (juce::Label&) override;

        //==============================================================================
        // Sliders
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPos, float minSliderPos, float maxSliderPos,
                               juce::Slider::SliderStyle, juce::Slider&) override;
        void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                         float sliderPos, float minSliderPos, float maxSliderPos,
                                         juce::Slider::SliderStyle, juce::Slider&) override;
        void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                    float sliderPos, float minSliderPos, float maxSliderPos,
                                    juce::Slider::SliderStyle, juce::Slider&) override;
        int getSliderThumbRadius (juce::Slider&) override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
        juce::Button* createSliderButton (juce::Slider&, bool isIncrement) override;
        juce::Label* createSliderTextBox (juce::Slider&) override;
        juce::ImageEffectFilter* getSliderEffect (juce::Slider&) override;
        juce::Font getSliderPopupFont (juce::Slider&) override;
        int getSliderPopupPlacement (juce::Slider&) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

        /** A one-pixel frame around a slider that has no text box, in its text-box outline colour. */
        virtual void drawLinearSliderOutline (juce::Graphics&, int x, int y, int width, int height,
                                              juce::Slider::SliderStyle, juce::Slider&);

        //==============================================================================
        // Windows and title bars
        void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
        void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;
        void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                            juce::ResizableWindow&) override;
        void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
        void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                         int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                         bool drawTitleTextOnLeft) override;
        juce::Button* createDocumentWindowButton (int buttonType) override;
        void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                            int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                            juce::Button* maximiseButton, juce::Button* closeButton,
                                            bool positionTitleBarButtonsOnLeft) override;

        //==============================================================================
        // Tooltips and call-out boxes
        juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                               juce::Rectangle<int> parentArea) override;
        void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

        void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                       juce::Image& cachedImage) override;
        int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
        float getCallOutBoxCornerSize (const juce::CallOutBox&) override;

        //==============================================================================
        // Tabbed button bars
        int getTabButtonSpaceAroundImage() override;
        int getTabButtonOverlap (int tabDepth) override;
        int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
        juce::Rectangle<int> getTabButtonExtraComponentBounds (const juce::TabBarButton&,
                                                               juce::Rectangle<int>& textArea,
                                                               juce::Component& extraComp) override;
        void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
        juce::Font getTabButtonFont (juce::TabBarButton&, float height) override;
        void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
        void drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) override;
        void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;
        void createTabButtonShape (juce::TabBarButton&, juce::Path&, bool isMouseOver, bool isMouseDown) override;
        void fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path&,
                                 bool isMouseOver, bool isMouseDown) override;
        juce::Button* createTabBarExtrasButton() override;

        //==============================================================================
        // Property panels, file-name boxes, group boxes, table headers
        void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String& name, bool isOpen,
                                             int width, int height) override;
        void drawPropertyComponentBackground (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
        void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
        juce::Rectangle<int> getPropertyComponentContentPosition (juce::PropertyComponent&) override;
        int getPropertyPanelSectionHeaderHeight (const juce::String& sectionTitle) override;

        juce::Button* createFilenameComponentBrowseButton (const juce::String& text) override;
        void layoutFilenameComponent (juce::FilenameComponent&, juce::ComboBox* filenameBox,
                                      juce::Button* browseButton) override;

        void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                        const juce::Justification&, juce::GroupComponent&) override;

        void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
        void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                    int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                    int columnFlags) override;

        //==============================================================================
        // Toolbars, concertina panels, progress bars, resizer bars
        void paintToolbarBackground (juce::Graphics&, int width, int height, juce::Toolbar&) override;
        juce::Button* createToolbarMissingItemsButton (juce::Toolbar&) override;
        void paintToolbarButtonBackground (juce::Graphics&, int width, int height, bool isMouseOver,
                                           bool isMouseDown, juce::ToolbarItemComponent&) override;
        void paintToolbarButtonLabel (juce::Graphics&, int x, int y, int width, int height,
                                      const juce::String& text, juce::ToolbarItemComponent&) override;

        void drawConcertinaPanelHeader (juce::Graphics&, const juce::Rectangle<int>& area, bool isMouseOver,
                                        bool isMouseDown, juce::ConcertinaPanel&, juce::Component& panel) override;

        void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                              const juce::String& textToShow) override;
        bool isProgressBarOpaque (juce::ProgressBar&) override;

        /** The two ways a progress bar can be drawn. */
        enum class ProgressBarStyle { linear, circular };

        /** A square progress bar is circular, any other linear. */
        virtual ProgressBarStyle getDefaultProgressBarStyle (const juce::ProgressBar&);

        void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar,
                                              bool isMouseOver, bool isMouseDragging) override;

        //==============================================================================
        // Key-mapping editor, audio device selector, lasso, side panel
        void drawKeymapChangeButton (juce::Graphics&, int width, int height, juce::Button&,
                                     const juce::String& keyDescription) override;
        void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;
        void drawLasso (juce::Graphics&, juce::Component& lassoComp) override;

        juce::Font getSidePanelTitleFont (juce::SidePanel&) override;
        juce::Justification getSidePanelTitleJustification (juce::SidePanel&) override;
        juce::Path getSidePanelDismissButtonShape (juce::SidePanel&) override;

        //==============================================================================
        // Drawing helpers for the application's own widgets
        /** JUCE's glass lozenge with flat edges all round. */
        static void drawGlassLozenge (juce::Graphics&, float x, float y, float width, float height,
                                      juce::Colour, float outlineThickness, float cornerSize);

        /** JUCE's glass pointer, turned by direction × 90 degrees. */
        static void drawGlassPointer (juce::Graphics&, float x, float y, float diameter,
                                      juce::Colour, float outlineThickness, int direction);

        /** JUCE's glass sphere. */
        static void drawGlassSphere (juce::Graphics&, float x, float y, float diameter,
                                     juce::Colour, float outlineThickness);

        /** A table column's sort arrow fitted into the area. */
        void drawSortArrow (juce::Graphics&, juce::Rectangle<float> area, bool upwards);

        /** A down-pointing chevron; faint when not active. */
        static void drawChevron (juce::Graphics&, juce::Colour, bool active, int x, int y, int width, int height);

        /** Two stacked down-pointing chevrons; faint when not active. */
        static void drawDoubleChevron (juce::Graphics&, juce::Colour, bool active, int x, int y, int width, int height);

        /** Fills the border strips of a width × height area in the current colour. */
        static void fillBorder (juce::Graphics&, int width, int height, juce::BorderSize<int> border);

        /** Fills (0, 0, width, height) with the colour, or a gradient from it brightened at the top. */
        void fillButtonFace (juce::Graphics&, juce::Colour, int width, int height, bool gradient);

        /** Fills the rectangle in the pressed or mouse-over colour; nothing in the normal state. */
        void fillButtonBackground (juce::Graphics&, int x, int y, int width, int height, bool down, bool over);

        /** Fills a panel or toolbar area with one of the indexed scheme colours, flat or as the
            theme's gradient. */
        void fillPanelBackground (juce::Graphics&, juce::Rectangle<int> area, bool horizontal, bool gradient,
                                  int colourIndex);

        /** A shadow band along a horizontal edge, below or above the line y. */
        void drawEdgeShadow (juce::Graphics&, int x, int y, int width, bool below, float scale);

        /** A shadow band along a vertical edge, right or left of the line x. */
        void drawSideShadow (juce::Graphics&, int x, int y, int height, bool right, float scale);

        /** A level bar (horizontal when wider than high) with an optional frame and peak mark. */
        void drawLevelBar (juce::Graphics&, int x, int y, int width, int height, double level, bool peak, bool frame);

        /** A vertical on/off switch with its "On"/"Off" caption below. */
        void drawOnOffSwitch (juce::Graphics&, juce::Button&, bool over, bool down);

        /** A horizontal switch at the right of the button with the button's text at its left. */
        void drawSwitchButton (juce::Graphics&, juce::Button&, bool over, bool down, bool textLeft, bool alertStyle);

        /** The body of a combo box: face for its state, outline and drop-down chevron. */
        void drawComboBoxBody (juce::Graphics&, int width, int height, bool isButtonDown, bool over,
                               int arrowX, int arrowY, int arrowW, int arrowH, juce::ComboBox&);

        /** A tooltip's text laid out centred and wrapped to balanced lines of at most 400 pixels. */
        juce::TextLayout layoutTooltipText (const juce::String& text, const juce::Font&, juce::Colour) const;

        /** A drawable made from SVG text; null when the text does not parse. */
        static std::unique_ptr<juce::Drawable> createDrawableFromSvgText (const juce::String& svgText);

        //==============================================================================
        // The names other parts of the kit know these operations by
        void applyColourScheme()                                        { updateMenuColours(); }
        bool getDarkFlag() const                                        { return usesDarkScore(); }
        bool getExtraFlag() const                                       { return usesThemePanelGradient(); }
        void drawComboBoxWithHover (juce::Graphics& g, int width, int height, bool isButtonDown, bool over,
                                    int arrowX, int arrowY, int arrowW, int arrowH, juce::ComboBox& box)
                                                                        { drawComboBoxBody (g, width, height, isButtonDown, over, arrowX, arrowY, arrowW, arrowH, box); }
        void fillToolbarBackground (juce::Graphics& g, juce::Rectangle<int> area, bool vertical, bool gradient, int colourIndex)
                                                                        { fillPanelBackground (g, area, vertical, gradient, colourIndex); }
        static void drawDropDownArrow (juce::Graphics& g, juce::Colour c, bool enabled, int x, int y, int w, int h)
                                                                        { drawChevron (g, c, enabled, x, y, w, h); }
        static void drawDoubleDropDownArrow (juce::Graphics& g, juce::Colour c, bool enabled, int x, int y, int w, int h)
                                                                        { drawDoubleChevron (g, c, enabled, x, y, w, h); }
        void drawButtonTextInWidth (juce::Graphics& g, juce::TextButton& b, int x, int width, juce::Justification j)
                                                                        { drawTextButtonText (g, b, x, x + width, j); }
        void drawSvgButtonBackground (juce::Graphics& g, juce::Button& b, bool outline, bool over, bool down, juce::Colour c)
                                                                        { drawButtonShape (g, b, outline, over, down, c); }
        void getButtonStateColours (bool enabled, bool toggled, bool focused, bool down, bool over,
                                    juce::Colour& fill, juce::Colour& outline) const
                                                                        { getButtonColours (enabled, toggled, focused, down, over, fill, outline); }
        void fillButtonArea (juce::Graphics& g, juce::Colour c, int width, int height, bool shaded)
                                                                        { fillButtonFace (g, c, width, height, shaded); }

        //==============================================================================
        /** The text box of every slider: a label that paints its own frame and text. */
        class SliderLabelComp;

        /** The close, minimise and maximise buttons of document windows. */
        class DocumentWindowButton;

    protected:
        /** Puts the scheme's answers into the colour table that JUCE's widgets read. The themes call
            it once their colours are set. */
        void registerColourTable();

    private:
        //==============================================================================
        void findUiFont (juce::String& typefaceName, juce::String& typefaceStyle) const;
        void drawBusySpinner (juce::Graphics&, juce::Rectangle<int> area, juce::Colour ringColour);
        static void drawLabelText (juce::Graphics&, const juce::Label&, const juce::Font&);
        juce::Colour getButtonStateColour (bool down, bool over) const;
        juce::Colour getToggledOutlineColour() const;
        int getShadowDepth (float scale) const;
        void drawSwitchShape (juce::Graphics&, juce::Rectangle<float> trackRect, juce::Rectangle<float> knobRect,
                              float cornerSize, bool on, juce::Colour track, juce::Colour offTrack, juce::Colour knob);
        juce::ColourGradient createShadowGradient (juce::Point<float> edge, juce::Point<float> far) const;

        juce::Typeface::Ptr uiTypeface, uiBoldTypeface;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseLookAndFeel)
    };

    //==============================================================================
    /** The text box of every slider: it paints its frame and its text itself, in the desktop's
        default look-and-feel, and shows the I-beam cursor. */
    class BaseLookAndFeel::SliderLabelComp : public AppLabel
    {
    public:
        SliderLabelComp();

        juce::MouseCursor getMouseCursor() override;
        void paint (juce::Graphics&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLabelComp)
    };

    //==============================================================================
    /** A title-bar button drawn as its shape alone: dimmed text colour at rest, its own colour under
        the mouse. Its name is also its tooltip. */
    class BaseLookAndFeel::DocumentWindowButton : public juce::Button
    {
    public:
        DocumentWindowButton (const juce::String& name, juce::Colour colour,
                              const juce::Path& normalShape, const juce::Path& toggledShape);

        void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

        /** The colour that marks the button under the mouse. */
        juce::Colour getColour() const noexcept             { return colour; }

    private:
        juce::Colour colour;
        juce::Path normalShape, toggledShape;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DocumentWindowButton)
    };

    //==============================================================================
    /** The desktop's default look-and-feel as the application's own; a light theme is installed
        first when the default is not one. */
    BaseLookAndFeel& getAppLookAndFeel();

    /** A height in line units: the nearest integer to factor × the default look-and-feel's lineHeight. */
    int uiScaleX (float factor);

    /** A width in letter units: the nearest integer to factor × the default look-and-feel's charWidth. */
    int uiScaleY (float factor);
}
