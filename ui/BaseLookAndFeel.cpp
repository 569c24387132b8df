#include "ui/BaseLookAndFeel.h"

#include "platform/Clock.h"
#include "ui/OwnerDrawComboBox.h"
#include "ui/StandardLookAndFeel.h"
#include "ui/SvgDrawableButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace cmn
{
    namespace
    {
        //==============================================================================
        // The UI typeface is pinned to files rather than looked up by name, so that text
        // metrics (and the pictures drawn with them) are the same on every machine.
        constexpr const char* uiTypefaceFile     = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        constexpr const char* uiBoldTypefaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        constexpr const char* uiTypefaceName     = "DejaVu Sans";

        juce::Typeface::Ptr loadTypefaceFile (const char* path)
        {
            juce::MemoryBlock data;

            if (! juce::File (path).loadFileAsData (data) || data.isEmpty())
                return nullptr;

            auto face = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
            return face != nullptr && face->getName().isNotEmpty() ? face : nullptr;
        }

        //==============================================================================
        // The colour lookup table.
        enum class Source : juce::uint8
        {
            text, accent, highlightedText, outline, editorBackground, windowBackground,
            toolbar, button, buttonOver, fixed
        };

        struct ColourEntry
        {
            int id;
            Source source;
            juce::uint32 fixed;
            bool isBackground;      // answered as transparent for askers that are not opaque
            bool ownerIsOpaque;     // the JUCE widget that asks for this background is opaque
        };

        constexpr juce::uint32 unused  = BaseLookAndFeel::unusedColourId;
        constexpr juce::uint32 clear   = BaseLookAndFeel::transparentBackground;
        constexpr juce::uint32 unknown = BaseLookAndFeel::unknownColourId;

        // JUCE's own ids that the application never draws with answer magenta, and the few that
        // JUCE's widgets may ask but the scheme has no colour for answer red, like any unknown id.
        constexpr ColourEntry colourTable[] =
        {
            { 0x1000100, Source::fixed, unused, false, false },             // TextButton::buttonColourId
            { 0x1000101, Source::fixed, unused, false, false },             // TextButton::buttonOnColourId
            { 0x1000102, Source::fixed, unused, false, false },             // TextButton::textColourOffId
            { 0x1000103, Source::fixed, unused, false, false },             // TextButton::textColourOnId
            { 0x1000200, Source::editorBackground, 0, true, false },        // TextEditor::backgroundColourId
            { 0x1000201, Source::text, 0, false, false },                   // TextEditor::textColourId
            { 0x1000202, Source::accent, 0, false, false },                 // TextEditor::highlightColourId
            { 0x1000203, Source::highlightedText, 0, false, false },        // TextEditor::highlightedTextColourId
            { 0x1000204, Source::text, 0, false, false },                   // CaretComponent::caretColourId
            { 0x1000205, Source::outline, 0, false, false },                // TextEditor::outlineColourId
            { 0x1000206, Source::accent, 0, false, false },                 // TextEditor::focusedOutlineColourId
            { 0x1000207, Source::fixed, unused, false, false },             // TextEditor::shadowColourId
            { 0x1000280, Source::fixed, unused, true, false },              // Label::backgroundColourId
            { 0x1000281, Source::fixed, unused, false, false },             // Label::textColourId
            { 0x1000282, Source::fixed, unused, false, false },             // Label::outlineColourId
            { 0x1000283, Source::fixed, unknown, false, false },            // Label::backgroundWhenEditingColourId
            { 0x1000284, Source::fixed, unknown, false, false },            // Label::textWhenEditingColourId
            { 0x1000285, Source::fixed, unknown, false, false },            // Label::outlineWhenEditingColourId
            { 0x1000300, Source::fixed, unused, true, false },              // ScrollBar::backgroundColourId
            { 0x1000400, Source::fixed, unused, false, false },             // ScrollBar::thumbColourId
            { 0x1000440, Source::fixed, unused, false, false },             // lasso fill
            { 0x1000441, Source::fixed, unused, false, false },             // lasso outline
            { 0x1000500, Source::fixed, clear, false, false },              // TreeView::backgroundColourId
            { 0x1000501, Source::outline, 0, false, false },                // TreeView::linesColourId
            { 0x1000502, Source::fixed, unused, false, false },             // TreeView::dragAndDropIndicatorColourId
            { 0x1000503, Source::buttonOver, 0, false, false },             // TreeView::selectedItemBackgroundColourId
            { 0x1000504, Source::fixed, clear, false, false },              // TreeView::oddItemsColourId
            { 0x1000505, Source::fixed, clear, false, false },              // TreeView::evenItemsColourId
            { 0x1000540, Source::fixed, unused, false, false },             // DirectoryContentsDisplayComponent::highlightColourId
            { 0x1000541, Source::fixed, unused, false, false },             // DirectoryContentsDisplayComponent::textColourId
            { 0x1000542, Source::fixed, unknown, false, false },            // DirectoryContentsDisplayComponent::highlightedTextColourId
            { 0x1000600, Source::fixed, unused, false, false },             // PopupMenu::textColourId
            { 0x1000601, Source::fixed, unused, false, false },             // PopupMenu::headerTextColourId
            { 0x1000640, Source::fixed, unused, false, false },             // FileBrowserComponent::currentPathBoxBackgroundColourId
            { 0x1000641, Source::fixed, unused, false, false },             // FileBrowserComponent::currentPathBoxTextColourId
            { 0x1000642, Source::fixed, unused, false, false },             // FileBrowserComponent::currentPathBoxArrowColourId
            { 0x1000643, Source::fixed, unused, false, false },             // FileBrowserComponent::filenameBoxBackgroundColourId
            { 0x1000644, Source::fixed, unused, false, false },             // FileBrowserComponent::filenameBoxTextColourId
            { 0x1000700, Source::fixed, unused, true, false },              // PopupMenu::backgroundColourId
            { 0x1000800, Source::fixed, unused, false, false },             // PopupMenu::highlightedTextColourId
            { 0x1000850, Source::text, 0, false, false },                   // FileChooserDialogBox::titleTextColourId
            { 0x1000900, Source::fixed, unused, false, false },             // PopupMenu::highlightedBackgroundColourId
            { 0x1000a00, Source::text, 0, false, false },                   // ComboBox::textColourId
            { 0x1000af0, Source::windowBackground, 0, false, false },       // BubbleComponent::backgroundColourId
            { 0x1000af1, Source::outline, 0, false, false },                // BubbleComponent::outlineColourId
            { 0x1000b00, Source::fixed, unused, true, false },              // ComboBox::backgroundColourId
            { 0x1000c00, Source::fixed, unused, false, false },             // ComboBox::outlineColourId
            { 0x1000d00, Source::fixed, unused, false, false },             // ComboBox::buttonColourId
            { 0x1000e00, Source::fixed, unused, false, false },             // ComboBox::arrowColourId
            { 0x1000f00, Source::fixed, unknown, false, false },            // ComboBox::focusedOutlineColourId
            { 0x1001200, Source::fixed, unused, true, false },              // Slider::backgroundColourId
            { 0x1001300, Source::fixed, unused, false, false },             // Slider::thumbColourId
            { 0x1001310, Source::fixed, unused, false, false },             // Slider::trackColourId
            { 0x1001311, Source::fixed, unused, false, false },             // Slider::rotarySliderFillColourId
            { 0x1001312, Source::fixed, unused, false, false },             // Slider::rotarySliderOutlineColourId
            { 0x1001400, Source::fixed, unused, false, false },             // Slider::textBoxTextColourId
            { 0x1001500, Source::fixed, unused, false, false },             // Slider::textBoxBackgroundColourId
            { 0x1001600, Source::fixed, unused, false, false },             // Slider::textBoxHighlightColourId
            { 0x1001700, Source::fixed, unused, false, false },             // Slider::textBoxOutlineColourId
            { 0x1001800, Source::windowBackground, 0, true, true },         // AlertWindow::backgroundColourId
            { 0x1001810, Source::text, 0, false, false },                   // AlertWindow::textColourId
            { 0x1001820, Source::outline, 0, false, false },                // AlertWindow::outlineColourId
            { 0x1001900, Source::fixed, unused, true, true },               // ProgressBar::backgroundColourId
            { 0x1001a00, Source::fixed, unused, false, false },             // ProgressBar::foregroundColourId
            { 0x1001b00, Source::toolbar, 0, true, true },                  // TooltipWindow::backgroundColourId
            { 0x1001c00, Source::text, 0, false, false },                   // TooltipWindow::textColourId
            { 0x1001c10, Source::outline, 0, false, false },                // TooltipWindow::outlineColourId
            { 0x1001f00, Source::accent, 0, false, false },                 // HyperlinkButton::textColourId
            { 0x1002800, Source::button, 0, true, false },                  // ListBox::backgroundColourId
            { 0x1002810, Source::outline, 0, false, false },                // ListBox::outlineColourId
            { 0x1002820, Source::text, 0, false, false },                   // ListBox::textColourId
            { 0x1003200, Source::fixed, unused, true, false },              // Toolbar::backgroundColourId
            { 0x1003210, Source::fixed, unused, false, false },             // Toolbar::separatorColourId
            { 0x1003220, Source::fixed, unused, false, false },             // Toolbar::buttonMouseOverBackgroundColourId
            { 0x1003230, Source::fixed, unused, false, false },             // Toolbar::buttonMouseDownBackgroundColourId
            { 0x1003240, Source::fixed, unused, false, false },             // Toolbar::labelTextColourId
            { 0x1003250, Source::fixed, unused, false, false },             // Toolbar::editingModeOutlineColourId
            { 0x1004010, Source::text, 0, false, false },                   // DrawableButton::textColourId
            { 0x1004011, Source::fixed, unused, true, false },              // DrawableButton::backgroundColourId
            { 0x1004012, Source::fixed, unused, false, false },             // DrawableButton::backgroundOnColourId
            { 0x1004013, Source::accent, 0, false, false },                 // DrawableButton::textColourOnId
            { 0x1004100, Source::fixed, unused, true, false },              // FileSearchPathListComponent::backgroundColourId
            { 0x1004500, Source::editorBackground, 0, true, true },         // CodeEditorComponent::backgroundColourId
            { 0x1004502, Source::accent, 0, false, false },                 // CodeEditorComponent::highlightColourId
            { 0x1004503, Source::text, 0, false, false },                   // CodeEditorComponent::defaultTextColourId
            { 0x1004504, Source::editorBackground, 0, false, false },       // CodeEditorComponent::lineNumberBackgroundId
            { 0x1004505, Source::outline, 0, false, false },                // CodeEditorComponent::lineNumberTextId
            { 0x1005000, Source::fixed, 0xffffffff, false, false },         // MIDI keyboard colours
            { 0x1005001, Source::fixed, 0xff000000, false, false },
            { 0x1005002, Source::fixed, 0x66000000, false, false },
            { 0x1005003, Source::fixed, 0x80ffff00, false, false },
            { 0x1005004, Source::fixed, 0xffb6b600, false, false },
            { 0x1005005, Source::fixed, 0xff000000, false, false },
            { 0x1005006, Source::fixed, 0xffd3d3d3, false, false },
            { 0x1005007, Source::fixed, 0xff000000, false, false },
            { 0x1005008, Source::fixed, 0x4c000000, false, false },
            { 0x1005400, Source::fixed, unused, false, false },             // GroupComponent::outlineColourId
            { 0x1005410, Source::fixed, unused, false, false },             // GroupComponent::textColourId
            { 0x1005700, Source::windowBackground, 0, true, true },         // ResizableWindow::backgroundColourId
            { 0x1005701, Source::fixed, unused, false, false },             // DocumentWindow::textColourId
            { 0x1005800, Source::toolbar, 0, true, false },                 // TabbedComponent::backgroundColourId
            { 0x1005801, Source::outline, 0, false, false },                // TabbedComponent::outlineColourId
            { 0x1005812, Source::outline, 0, false, false },                // TabbedButtonBar::tabOutlineColourId
            { 0x1005813, Source::fixed, unknown, false, false },            // TabbedButtonBar::tabTextColourId
            { 0x1005814, Source::outline, 0, false, false },                // TabbedButtonBar::frontOutlineColourId
            { 0x1005815, Source::fixed, unknown, false, false },            // TabbedButtonBar::frontTextColourId
            { 0x1006501, Source::fixed, unused, false, false },             // ToggleButton::textColourId
            { 0x1006502, Source::fixed, unused, false, false },             // ToggleButton::tickColourId
            { 0x1006503, Source::fixed, unused, false, false },             // ToggleButton::tickDisabledColourId
            { 0x1007000, Source::fixed, unused, true, false },              // ColourSelector::backgroundColourId
            { 0x1007001, Source::fixed, unused, false, false },             // ColourSelector::labelTextColourId
            { 0x1008300, Source::fixed, unused, true, false },              // PropertyComponent::backgroundColourId
            { 0x1008301, Source::fixed, unused, false, false },             // PropertyComponent::labelTextColourId
            { 0x100ad00, Source::fixed, unused, true, false },              // KeyMappingEditorComponent::backgroundColourId
            { 0x100ad01, Source::fixed, unused, false, false },             // KeyMappingEditorComponent::textColourId
            { 0x100e401, Source::fixed, unused, true, false },              // TextPropertyComponent::backgroundColourId
            { 0x100e402, Source::fixed, unused, false, false },             // TextPropertyComponent::textColourId
            { 0x100e403, Source::fixed, unused, false, false },             // TextPropertyComponent::outlineColourId
            { 0x100e801, Source::fixed, unused, true, false },              // BooleanPropertyComponent::backgroundColourId
            { 0x100e803, Source::fixed, unused, false, false },             // BooleanPropertyComponent::outlineColourId
        };

        constexpr bool isSortedById()
        {
            for (std::size_t i = 1; i < std::size (colourTable); ++i)
                if (colourTable[i - 1].id >= colourTable[i].id)
                    return false;

            return true;
        }

        // Every widget asks while it paints: the table is searched by halves, so it must stay in
        // order of id.
        static_assert (isSortedById(), "colourTable must list each id once, in ascending order");

        const ColourEntry* findColourEntry (int colourId) noexcept
        {
            const auto* end = std::end (colourTable);
            const auto* found = std::lower_bound (std::begin (colourTable), end, colourId,
                                                  [] (const ColourEntry& e, int id) { return e.id < id; });

            return found != end && found->id == colourId ? found : nullptr;
        }

        //==============================================================================
        // Slider layout functions travel as a property of the slider, so they die with it.
        const juce::Identifier sliderLayoutProperty ("cmnSliderLayoutFunction");

        struct SliderLayoutHolder : juce::ReferenceCountedObject
        {
            explicit SliderLayoutHolder (std::function<juce::Slider::SliderLayout()> f) : function (std::move (f)) {}
            std::function<juce::Slider::SliderLayout()> function;
        };

        BaseLookAndFeel::AlertHost* alertHost = nullptr;

        //==============================================================================
        // The plus sign of the extras and key-mapping buttons: a disc with a cross cut out.
        juce::Path createPlusSignPath()
        {
            constexpr float thickness = 7.0f, indent = 22.0f;

            juce::Path p;
            p.addEllipse (0.0f, 0.0f, 100.0f, 100.0f);
            p.addRectangle (indent, 50.0f - thickness, 100.0f - indent * 2.0f, thickness * 2.0f);
            p.addRectangle (50.0f - thickness, indent, thickness * 2.0f, 50.0f - indent - thickness);
            p.addRectangle (50.0f - thickness, 50.0f + thickness, thickness * 2.0f, 50.0f - indent - thickness);
            p.setUsingNonZeroWinding (false);
            return p;
        }

        bool isHorizontalStyle (juce::Slider::SliderStyle style) noexcept
        {
            return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
                || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
        }

        bool isBarStyle (juce::Slider::SliderStyle style) noexcept
        {
            return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
        }

        juce::Colour createBaseColour (juce::Colour colour, bool focused, bool over, bool down)
        {
            auto base = colour.withMultipliedSaturation (focused ? 1.3f : 0.9f);

            if (down)   return base.contrasting (0.2f);
            if (over)   return base.contrasting (0.1f);
            return base;
        }

        //==============================================================================
        // The file browser's icons are JUCE's own default pictures.
        constexpr const char* folderSvg = R"svgdata(
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="706" height="532">
  <defs>
    <linearGradient id="a">
      <stop stop-color="#adf" offset="0"/>
      <stop stop-color="#ecfaff" offset="1"/>
    </linearGradient>
    <linearGradient id="b" x1=".6" x2="0" y1=".9" xlink:href="#a"/>
    <linearGradient id="c" x1=".6" x2=".1" y1=".9" y2=".3" xlink:href="#a"/>
  </defs>
  <g class="currentLayer">
    <path d="M112.1 104c-8.2 2.2-13.2 11.6-11.3 21l68.3 342.7c1.9 9.4 10.1 15.2 18.4 13l384.3-104.1c8.2-2.2 13.2-11.6 11.3-21l-48-266a15.8 15.8 0 0 0-18.4-12.8l-224.2 38s-20.3-41.3-28.3-39.3z" display="block" fill="url(#b)" stroke="#446c98" stroke-width="7"/>
    <path d="M608.6 136.8L235.2 208a22.7 22.7 0 0 0-16 19l-40.8 241c1.7 8.4 9.6 14.5 17.8 12.3l380-104c8-2.2 10.7-10.2 12.3-18.4l38-210.1c.4-15.4-10.4-11.8-18-11.1z" display="block" fill="url(#c)" opacity=".8" stroke="#446c98" stroke-width="7"/>
  </g>
</svg>
)svgdata";

        constexpr const char* documentSvg = R"svgdata(
<svg version="1" viewBox="-10 -10 450 600" xmlns="http://www.w3.org/2000/svg">
  <path d="M17 0h290l120 132v426c0 10-8 19-17 19H17c-9 0-17-9-17-19V19C0 8 8 0 17 0z" fill="#e5e5e5" stroke="#888888" stroke-width="7"/>
  <path d="M427 132H324c-9 0-17-9-17-19V0l120 132z" fill="#ccc"/>
</svg>
)svgdata";

        //==============================================================================
        /** The application's alert window: it tells the app-global object when it shows and hides. */
        class AppBaseAlertWindow : public juce::AlertWindow
        {
        public:
            AppBaseAlertWindow (const juce::String& title, const juce::String& message,
                                juce::MessageBoxIconType iconType, juce::Component* associatedComponent,
                                BaseLookAndFeel::AlertHost* hostToTell)
                : juce::AlertWindow (title, message, iconType, associatedComponent), host (hostToTell)
            {
            }

            void visibilityChanged() override
            {
                juce::AlertWindow::visibilityChanged();

                if (host == nullptr)
                    return;

                if (isVisible())
                    host->alertWindowShown();
                else
                    host->alertWindowHidden();
            }

        private:
            BaseLookAndFeel::AlertHost* host;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBaseAlertWindow)
        };
    }

    //==============================================================================
    BaseLookAndFeel::BaseLookAndFeel()
    {
        uiTypeface = loadTypefaceFile (uiTypefaceFile);
        uiBoldTypeface = loadTypefaceFile (uiBoldTypefaceFile);

        juce::String typefaceName, typefaceStyle;
        findUiFont (typefaceName, typefaceStyle);
        constexpr float h = defaultFontHeight;

        // A font made from the pinned face carries it, so measuring it never goes through a lookup
        // by name (which would ask whichever look-and-feel is the default at this moment).
        if (uiTypeface != nullptr && typefaceName == uiTypeface->getName())
            font = juce::Font (uiTypeface).withHeight (h);
        else if (typefaceStyle.isNotEmpty())
            font = juce::Font (typefaceName, typefaceStyle, h);
        else
            font = juce::Font (typefaceName, h, juce::Font::plain);

        plainFont = font;
        underlinedFont = font;
        underlinedFont.setUnderline (true);

        if (uiBoldTypeface != nullptr && uiTypeface != nullptr && typefaceName == uiTypeface->getName())
            boldFont = juce::Font (uiBoldTypeface).withHeight (h);
        else
            boldFont = font.withStyle (font.getStyleFlags() | juce::Font::bold);

        smallFont = font.withHeight (std::roundf (h * 2.0f / 3.0f + 1.0f));
        largeFont = font.withHeight (std::roundf (h * 3.0f * 0.5f + 2.0f));
        mediumFont = font.withHeight (std::roundf (h * 5.0f * 0.25f));
        mediumBoldFont = boldFont.withHeight (mediumFont.getHeight());

        charWidth = juce::roundToInt (measureLetterUnit (font));
        lineHeight = juce::roundToInt (font.getHeight() + 0.5f);

        faintAccentColour = accentColour.withAlpha ((juce::uint8) 0x4c);
        bubbleShadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha (0.35f), 5, {}));

        registerColourTable();
    }

    BaseLookAndFeel::~BaseLookAndFeel() = default;

    void BaseLookAndFeel::findUiFont (juce::String& typefaceName, juce::String& typefaceStyle) const
    {
        typefaceName = {};
        typefaceStyle = {};

        if (uiTypeface != nullptr)
        {
            typefaceName = uiTypeface->getName();
            typefaceStyle = uiTypeface->getStyle();
            return;
        }

        for (auto& name : juce::Font::findAllTypefaceNames())
        {
            if (name.equalsIgnoreCase (uiTypefaceName))
            {
                typefaceName = name;
                break;
            }
        }

        if (typefaceName.isEmpty())
            typefaceName = juce::Font::getDefaultSansSerifFontName();

        for (auto& style : juce::Font::findAllTypefaceStyles (typefaceName))
        {
            if (style.equalsIgnoreCase ("Regular"))
            {
                typefaceStyle = style;
                break;
            }
        }
    }

    float BaseLookAndFeel::measureLetterUnit (const juce::Font& f)
    {
        return f.getStringWidthFloat ("W") + 0.5f;
    }

    juce::Typeface::Ptr BaseLookAndFeel::getTypefaceForFont (const juce::Font& f)
    {
        if (uiTypeface != nullptr)
        {
            const auto& name = f.getTypefaceName();

            if (name == juce::Font::getDefaultSansSerifFontName() || name == uiTypeface->getName())
            {
                if (! f.isBold())
                    return uiTypeface;

                if (uiBoldTypeface != nullptr)
                    return uiBoldTypeface;
            }
        }

        return juce::LookAndFeel::getTypefaceForFont (f);
    }

    //==============================================================================
    void BaseLookAndFeel::updateMenuColours()
    {
        menuColours[menuBackground] = windowBackgroundColour;
        menuColours[menuHighlightedBackground] = buttonOverColour;
        menuColours[menuOutline] = outlineColour;
        menuColours[menuSeparator] = outlineColour;
        menuColours[menuText] = textColour;
        menuColours[menuHighlightedText] = textColour;
        menuColours[menuHeaderText] = textColour;

        registerColourTable();
    }

    juce::Colour BaseLookAndFeel::findColour (int colourId, const juce::Component* asker) const noexcept
    {
        auto* entry = findColourEntry (colourId);

        if (entry == nullptr)
            return juce::Colour (unknownColourId);

        if (entry->isBackground && asker != nullptr && ! asker->isOpaque())
            return juce::Colour (transparentBackground);

        switch (entry->source)
        {
            case Source::text:              return textColour;
            case Source::accent:            return accentColour;
            case Source::highlightedText:   return highlightedTextColour;
            case Source::outline:           return outlineColour;
            case Source::editorBackground:  return editorBackgroundColour;
            case Source::windowBackground:  return windowBackgroundColour;
            case Source::toolbar:           return toolbarColour;
            case Source::button:            return buttonColour;
            case Source::buttonOver:        return buttonOverColour;
            case Source::fixed:             break;
        }

        return juce::Colour (entry->fixed);
    }

    void BaseLookAndFeel::registerColourTable()
    {
        // JUCE's own widgets ask the table without saying who asks: they get the answer the widget
        // that owns the id would get, so a background of a widget that is never opaque stays clear.
        for (auto& entry : colourTable)
        {
            auto colour = findColour (entry.id);

            if (entry.isBackground && ! entry.ownerIsOpaque)
                colour = juce::Colour (transparentBackground);

            setColour (entry.id, colour);
        }
    }

    juce::Colour BaseLookAndFeel::getComponentColour (const juce::Component& c, int colourId)
    {
        if (c.isColourSpecified (colourId))
            return c.findColour (colourId);

        if (auto* lf = dynamic_cast<BaseLookAndFeel*> (&c.getLookAndFeel()))
            return lf->findColour (colourId, &c);

        return c.findColour (colourId);
    }

    //==============================================================================
    void BaseLookAndFeel::setSliderLayoutFunction (juce::Slider& slider, std::function<juce::Slider::SliderLayout()> f)
    {
        if (f == nullptr)
            slider.getProperties().remove (sliderLayoutProperty);
        else
            slider.getProperties().set (sliderLayoutProperty, juce::var (new SliderLayoutHolder (std::move (f))));
    }

    void BaseLookAndFeel::setAlertHost (AlertHost* host) noexcept    { alertHost = host; }
    BaseLookAndFeel::AlertHost* BaseLookAndFeel::getAlertHost() noexcept { return alertHost; }

    //==============================================================================
    void BaseLookAndFeel::drawTickMark (juce::Graphics& g, juce::Rectangle<float> area)
    {
        auto tick = createTickMarkPath (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (area, true));
    }

    juce::Path BaseLookAndFeel::createTickMarkPath (float height)
    {
        juce::Path p;
        p.startNewSubPath (6.33815f, 4.64740f);
        p.lineTo (7.74855f, 3.94220f);
        p.lineTo (9.71965f, 7.88439f);
        p.lineTo (8.30925f, 7.88439f);
        p.lineTo (12.25145f, 0.0f);
        p.lineTo (13.66185f, 0.70520f);
        p.lineTo (9.01445f, 10.0f);
        p.closeSubPath();
        p.setUsingNonZeroWinding (true);
        p.scaleToFit (0.0f, 0.0f, height * 2.0f, height, true);
        return p;
    }

    void BaseLookAndFeel::drawSpinningWaitAnimation (juce::Graphics& g, const juce::Colour& colour,
                                                     int x, int y, int w, int h)
    {
        constexpr int numSpokes = 12;
        const float radius = (float) juce::jmin (w, h) * 0.4f;
        const float thickness = radius * 0.15f;
        const auto step = (int) ((plat::Clock::get().getMilliseconds() / 100) % numSpokes);

        juce::Path spoke;
        spoke.addRoundedRectangle (radius * 0.4f, thickness * -0.5f, radius * 0.6f, thickness, thickness * 0.5f);

        const float cx = (float) x + (float) w * 0.5f;
        const float cy = (float) y + (float) h * 0.5f;

        for (int i = 0; i < numSpokes; ++i)
        {
            const auto n = (i + numSpokes - step) % numSpokes;
            g.setColour (colour.withMultipliedAlpha ((float) (n + 1) / (float) numSpokes));
            g.fillPath (spoke, juce::AffineTransform::rotation ((float) i * juce::MathConstants<float>::twoPi / (float) numSpokes)
                                   .translated (cx, cy));
        }
    }

    juce::Path BaseLookAndFeel::getTickShape (float)    { return {}; }
    juce::Path BaseLookAndFeel::getCrossShape (float)   { return {}; }

    std::unique_ptr<juce::DropShadower> BaseLookAndFeel::createDropShadowerForComponent (juce::Component&)
    {
        return std::make_unique<juce::DropShadower> (juce::DropShadow (shadowColour, 10, { 0, 2 }));
    }

    std::unique_ptr<juce::FocusOutline> BaseLookAndFeel::createFocusOutlineForComponent (juce::Component&)
    {
        struct WindowProperties : public juce::FocusOutline::OutlineWindowProperties
        {
            juce::Rectangle<int> getOutlineBounds (juce::Component& c) override    { return c.getScreenBounds(); }

            void drawOutline (juce::Graphics& g, int width, int height) override
            {
                g.setColour (juce::Colour (0xffffff00).withAlpha (0.6f));
                g.drawRoundedRectangle ({ (float) width, (float) height }, 3.0f, 3.0f);
            }
        };

        return std::make_unique<juce::FocusOutline> (std::make_unique<WindowProperties>());
    }

    //==============================================================================
    // Scroll bars
    bool BaseLookAndFeel::areScrollbarButtonsVisible()   { return false; }

    void BaseLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar&, int width, int height,
                                               int buttonDirection, bool, bool over, bool down)
    {
        const float w = (float) width, h = (float) height;
        juce::Path p;

        switch (buttonDirection)
        {
            case 0:  p.addTriangle (0.5f * w, 0.2f * h, 0.1f * w, 0.7f * h, 0.9f * w, 0.7f * h); break;
            case 1:  p.addTriangle (0.8f * w, 0.5f * h, 0.3f * w, 0.1f * h, 0.3f * w, 0.9f * h); break;
            case 2:  p.addTriangle (0.5f * w, 0.8f * h, 0.1f * w, 0.3f * h, 0.9f * w, 0.3f * h); break;
            case 3:  p.addTriangle (0.2f * w, 0.5f * h, 0.7f * w, 0.1f * h, 0.7f * w, 0.9f * h); break;
            default: return;
        }

        g.setColour (getButtonStateColour (down, over));
        g.fillPath (p);
        g.setColour (buttonOutlineColour);
        g.strokePath (p, juce::PathStrokeType (1.0f));
    }

    void BaseLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                         bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                         bool isMouseOver, bool isMouseDown)
    {
        if (thumbSize <= 0)
            return;

        const float thickness = (float) (isScrollbarVertical ? width : height);
        const float inset = thickness * 0.25f;
        const float corner = (thickness - 2.0f * inset) * 0.5f;

        juce::Rectangle<float> thumb = isScrollbarVertical
            ? juce::Rectangle<float> ((float) x + inset, (float) thumbStartPosition + inset,
                                      (float) width - 2.0f * inset, (float) thumbSize - 2.0f * inset)
            : juce::Rectangle<float> ((float) thumbStartPosition + inset, (float) y + inset,
                                      (float) thumbSize - 2.0f * inset, (float) height - 2.0f * inset);

        g.setColour (getButtonStateColour (isMouseDown, isMouseOver));
        g.fillRoundedRectangle (thumb, corner);
        g.setColour (buttonOutlineColour);
        g.drawRoundedRectangle (thumb, corner, 1.0f);
    }

    juce::ImageEffectFilter* BaseLookAndFeel::getScrollbarEffect()    { return nullptr; }

    int BaseLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& scrollbar)
    {
        return 2 * juce::jmin (scrollbar.getWidth(), scrollbar.getHeight());
    }

    int BaseLookAndFeel::getDefaultScrollbarWidth()
    {
        return juce::roundToInt ((float) lineHeight * 0.9f + 0.5f);
    }

    int BaseLookAndFeel::getScrollbarButtonSize (juce::ScrollBar& scrollbar)
    {
        return 2 + (scrollbar.isVertical() ? scrollbar.getWidth() : scrollbar.getHeight());
    }

    //==============================================================================
    // Buttons
    void BaseLookAndFeel::getButtonColours (bool enabled, bool toggled, bool focused, bool down, bool over,
                                            juce::Colour& fill, juce::Colour& outline) const
    {
        if (toggled)        fill = accentColour;
        else if (! enabled) fill = buttonColour;
        else if (down)      fill = buttonDownColour;
        else if (over)      fill = buttonOverColour;
        else                fill = buttonColour;

        fill = fill.withMultipliedAlpha (enabled ? 1.0f : 0.5f);

        if (focused)
        {
            outline = accentColour.withAlpha ((juce::uint8) 0x80);
        }
        else
        {
            auto base = toggled ? getToggledOutlineColour() : buttonOutlineColour;
            outline = base.withAlpha ((juce::uint8) (enabled ? 204 : 51));
        }

        if (toggled)
        {
            if (down)       fill = fill.contrasting (0.2f);
            else if (over)  fill = fill.contrasting (0.1f);
        }
    }

    juce::Colour BaseLookAndFeel::getButtonStateColour (bool down, bool over) const
    {
        return down ? buttonDownColour : (over ? buttonOverColour : buttonColour);
    }

    juce::Colour BaseLookAndFeel::getToggledOutlineColour() const
    {
        return juce::Colour ((juce::uint8) (accentColour.getRed() * 0.8f), (juce::uint8) (accentColour.getGreen() * 0.8f),
                             (juce::uint8) (accentColour.getBlue() * 0.8f), accentColour.getAlpha());
    }

    void BaseLookAndFeel::drawButtonShape (juce::Graphics& g, juce::Button& button, bool drawOutline,
                                           bool over, bool down, juce::Colour explicitColour)
    {
        juce::Colour fill, outline;
        getButtonColours (button.isEnabled(), button.getToggleState(), button.hasKeyboardFocus (false),
                          down, over, fill, outline);

        const bool toggled = button.getToggleState();
        bool useGradient = toggled;

        if (toggled && explicitColour.getAlpha() != 0)
        {
            fill = outline = explicitColour;
            useGradient = false;
        }

        const int width = button.getWidth();
        const int height = button.getHeight();

        const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
        const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

        if (! (left || right || top || bottom))
        {
            if (toggled)
            {
                fillButtonFace (g, fill, width, height, useGradient);
            }
            else
            {
                g.setColour (fill);
                g.fillRect (0, 0, width, height);
            }

            if (drawOutline)
            {
                g.setColour (outline);
                g.drawRect (0, 0, width, height, 1);
            }

            return;
        }

        if (width - 1 <= 0 || height - 1 <= 0)
            return;

        juce::Path shape;
        shape.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 4.0f, 4.0f,
                                   ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

        if (useGradient)
            g.setGradientFill (juce::ColourGradient::vertical (fill.brighter (gradientAmount), 0.0f,
                                                               fill, (float) height - 1.0f));
        else
            g.setColour (fill);

        g.fillPath (shape);

        if (drawOutline)
        {
            g.setColour (outline);
            g.strokePath (shape, juce::PathStrokeType (1.0f));
        }
    }

    void BaseLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool isMouseOverButton, bool isButtonDown)
    {
        drawButtonShape (g, button, true, isMouseOverButton, isButtonDown, juce::Colour());
    }

    juce::Font BaseLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
    {
        return font.withHeight (juce::jmin ((float) buttonHeight * 0.6f, font.getHeight()));
    }

    int BaseLookAndFeel::getTextButtonWidthToFitText (juce::TextButton& button, int buttonHeight)
    {
        return buttonHeight + (int) std::ceil (getTextButtonFont (button, buttonHeight)
                                                   .getStringWidthFloat (button.getButtonText()));
    }

    void BaseLookAndFeel::drawTextButtonText (juce::Graphics& g, juce::TextButton& button, int leftX, int rightEdge,
                                              juce::Justification justification)
    {
        const auto f = getTextButtonFont (button, button.getHeight());
        g.setFont (f);
        g.setColour ((button.getToggleState() ? juce::Colours::white : textColour)
                        .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

        const int height = button.getHeight();
        const int yIndent = juce::jmin (4, juce::roundToInt ((float) height * 0.3f));
        const int cornerSize = juce::jmin (rightEdge, height) / 2;
        const int fontHeight = juce::roundToInt (f.getHeight() * 0.6f);
        const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
        const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));

        if (leftX + leftIndent + rightIndent < rightEdge)
            g.drawFittedText (button.getButtonText(), leftX + leftIndent, yIndent,
                              rightEdge - leftX - leftIndent - rightIndent, height - 2 * yIndent, justification, 2);
    }

    void BaseLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
    {
        drawTextButtonText (g, button, 0, button.getWidth(), juce::Justification::centred);
    }

    void BaseLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                            bool isMouseOverButton, bool isButtonDown)
    {
        if (button.hasKeyboardFocus (true))
        {
            g.setColour (accentColour.withAlpha ((juce::uint8) 0x80));
            g.drawRect (0, 0, button.getWidth(), button.getHeight(), 1);
        }

        const float fontSize = juce::jmin ((float) button.getHeight() * 0.75f, font.getHeight());
        const float tickWidth = fontSize * 1.1f;

        drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                     button.getToggleState(), button.isEnabled(), isMouseOverButton, isButtonDown);

        g.setColour (textColour);
        g.setFont (font.withHeight (fontSize));

        if (! button.isEnabled())
            g.setOpacity (0.5f);

        const int textX = (int) (tickWidth + 5.0f);
        g.drawFittedText (button.getButtonText(), textX, 0, button.getWidth() - textX - 2, button.getHeight(),
                          juce::Justification::centredLeft, 10);
    }

    void BaseLookAndFeel::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
    {
        const int height = button.getHeight();
        const int textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));
        button.setSize (textWidth + (height < 24 ? height + 32 : 56), height);
    }

    void BaseLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                       bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown)
    {
        const float boxSize = w * 0.75f;
        const juce::Rectangle<float> box (x, y + (h - boxSize) * 0.6f, boxSize, boxSize);
        const float alpha = isEnabled ? 1.0f : 0.5f;

        auto fill = ticked ? accentColour : getButtonStateColour (isButtonDown, isMouseOverButton);
        auto outline = ticked ? getToggledOutlineColour() : outlineColour;
        fill = fill.withMultipliedAlpha (alpha);
        outline = outline.withMultipliedAlpha (alpha);
        const auto tickColour = juce::Colours::white.withMultipliedAlpha (alpha);

        if (ticked)
        {
            if (isButtonDown)               fill = fill.contrasting (0.2f);
            else if (isMouseOverButton)     fill = fill.contrasting (0.1f);

            g.setGradientFill (juce::ColourGradient::vertical (fill.brighter (4.0f * gradientAmount), 0.0f, fill, boxSize));
        }
        else
        {
            g.setColour (fill);
        }

        g.fillRect (box);
        g.setColour (outline);
        g.drawRect (box, 1.0f);

        if (ticked)
        {
            juce::Path tick;
            tick.startNewSubPath (1.0f, 3.2f);
            tick.lineTo (2.5f, 6.0f);
            tick.lineTo (5.1f, 1.6f);
            tick.applyTransform (juce::AffineTransform::scale (w / 8.0f, h / 8.0f).translated (x, y));

            g.setColour (tickColour);
            g.strokePath (tick, juce::PathStrokeType (2.0f));
        }
    }

    void BaseLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button,
                                              bool isMouseOverButton, bool isButtonDown)
    {
        if (button.getStyle() == juce::DrawableButton::ImageAboveTextLabel)
        {
            drawButtonBackground (g, button, juce::Colour(), isMouseOverButton, isButtonDown);

            const int textH = juce::jmin (juce::roundToInt ((float) button.getHeight() * 0.25f), 16);

            if (textH > 0)
            {
                g.setFont ((float) textH);
                g.setColour (getComponentColour (button, button.getToggleState() ? juce::DrawableButton::textColourOnId
                                                                                 : juce::DrawableButton::textColourId)
                                .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.4f));
                g.drawFittedText (button.getButtonText(), 2, button.getHeight() - textH - 1,
                                  button.getWidth() - 4, textH, juce::Justification::centred, 1);
            }

            return;
        }

        if (isButtonDown)
            g.fillAll (buttonDownColour);
        else if (isMouseOverButton)
            g.fillAll (buttonOverColour);
    }

    void BaseLookAndFeel::drawImageButton (juce::Graphics& g, juce::Image* image, int imageX, int imageY,
                                           int imageW, int imageH, const juce::Colour& overlayColour,
                                           float imageOpacity, juce::ImageButton& button)
    {
        if (! button.isEnabled())
            imageOpacity *= 0.3f;

        auto t = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                     .getTransformToFit (image->getBounds().toFloat(),
                                         juce::Rectangle<int> (imageX, imageY, imageW, imageH).toFloat());

        if (! overlayColour.isOpaque())
        {
            g.setOpacity (imageOpacity);
            g.drawImageTransformed (*image, t, false);
        }

        if (! overlayColour.isTransparent())
        {
            g.setColour (overlayColour);
            g.drawImageTransformed (*image, t, true);
        }
    }

    //==============================================================================
    // Text editors
    void BaseLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor&)
    {
        g.fillAll (editorBackgroundColour);
    }

    void BaseLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
    {
        const bool enabled = editor.isEnabled();
        const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly() && enabled;

        g.setColour ((focused ? accentColour : buttonOutlineColour).withAlpha (enabled ? 0.6f : 0.2f));
        g.drawRect (0, 0, width, height, 1);
    }

    juce::CaretComponent* BaseLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
    {
        return new juce::CaretComponent (keyFocusOwner);
    }

    //==============================================================================
    // File browser
    const juce::Drawable* BaseLookAndFeel::getDefaultFolderImage()
    {
        if (folderImage == nullptr)
            folderImage = createDrawableFromSvgText (folderSvg);

        return folderImage.get();
    }

    const juce::Drawable* BaseLookAndFeel::getDefaultDocumentFileImage()
    {
        if (documentImage == nullptr)
            documentImage = createDrawableFromSvgText (documentSvg);

        return documentImage.get();
    }

    juce::AttributedString BaseLookAndFeel::createFileChooserHeaderText (const juce::String& title,
                                                                         const juce::String& instructions)
    {
        juce::AttributedString s;
        s.setJustification (juce::Justification::centred);

        const auto colour = findColour (juce::FileChooserDialogBox::titleTextColourId);
        s.append (title + "\n\n", juce::Font (17.0f, juce::Font::bold), colour);
        s.append (instructions, juce::Font (14.0f), colour);
        return s;
    }

    void BaseLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                              const juce::String& filename, juce::Image* icon,
                                              const juce::String& fileSizeDescription,
                                              const juce::String& fileTimeDescription, bool isDirectory,
                                              bool isItemSelected, int, juce::DirectoryContentsDisplayComponent& dcc)
    {
        auto* listComp = dynamic_cast<juce::Component*> (&dcc);

        auto colourFor = [&] (int id)
        {
            return listComp != nullptr ? findColour (id, listComp) : findColour (id);
        };

        if (isItemSelected)
            g.fillAll (colourFor (juce::DirectoryContentsDisplayComponent::highlightColourId));

        constexpr int textX = 32;
        g.setColour (juce::Colours::black);

        if (icon != nullptr && icon->isValid())
        {
            g.drawImageWithin (*icon, 2, 2, textX - 4, height - 4,
                               juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
        }
        else if (auto* d = isDirectory ? getDefaultFolderImage() : getDefaultDocumentFileImage())
        {
            d->drawWithin (g, juce::Rectangle<float> (2.0f, 2.0f, (float) textX - 4.0f, (float) height - 4.0f),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }

        g.setColour (colourFor (juce::DirectoryContentsDisplayComponent::textColourId));
        g.setFont ((float) height * 0.7f);

        if (width > 450 && ! isDirectory)
        {
            const int sizeX = juce::roundToInt ((float) width * 0.7f);
            const int dateX = juce::roundToInt ((float) width * 0.8f);

            g.drawFittedText (filename, textX, 0, sizeX - textX, height, juce::Justification::centredLeft, 1);

            g.setFont ((float) height * 0.5f);
            g.setColour (juce::Colour (0xff555555));
            g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height,
                              juce::Justification::centredRight, 1);
            g.drawFittedText (fileTimeDescription, dateX, 0, width - dateX - 8, height,
                              juce::Justification::centredRight, 1);
        }
        else
        {
            g.drawFittedText (filename, textX, 0, width - textX, height, juce::Justification::centredLeft, 1);
        }
    }

    juce::Button* BaseLookAndFeel::createFileBrowserGoUpButton()
    {
        auto* goUpButton = new juce::DrawableButton ("up", juce::DrawableButton::ImageOnButtonBackground);

        juce::Path arrowPath;
        arrowPath.addArrow ({ 50.0f, 100.0f, 50.0f, 0.0f }, 40.0f, 100.0f, 50.0f);

        juce::DrawablePath arrowImage;
        arrowImage.setFill (juce::Colours::black.withAlpha ((juce::uint8) 102));
        arrowImage.setPath (arrowPath);

        goUpButton->setImages (&arrowImage);
        return goUpButton;
    }

    void BaseLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                                      juce::DirectoryContentsDisplayComponent* fileList,
                                                      juce::FilePreviewComponent* preview,
                                                      juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox,
                                                      juce::Button* goUpButton)
    {
        int w = browser.getWidth() - 16;

        if (preview != nullptr)
        {
            preview->setBounds (w - w / 3 + 8, 0, w / 3, browser.getHeight());
            w -= w / 3 + 4;
        }

        if (currentPathBox != nullptr)
            currentPathBox->setBounds (8, 4, w - 56, 22);

        if (goUpButton != nullptr)
            goUpButton->setBounds (w - 42, 4, 50, 22);

        int y = 30;

        if (auto* listComp = dynamic_cast<juce::Component*> (fileList))
        {
            listComp->setBounds (8, 30, w, browser.getHeight() - 60);
            y = listComp->getBottom() + 4;
        }

        if (filenameBox != nullptr)
            filenameBox->setBounds (58, y, w - 50, 22);
    }

    //==============================================================================
    // Tree views
    void BaseLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                                    juce::Colour, bool isOpen, bool)
    {
        const float d = juce::jmin (area.getWidth() - 2.0f, area.getHeight() - 2.0f);
        const float cx = area.getX() + (area.getWidth() - d) / 2.0f;
        const float cy = area.getY() + (area.getHeight() - d) / 2.0f;

        juce::Path p;

        if (isOpen)
        {
            p.startNewSubPath (cx, cy + d / 4.0f);
            p.lineTo (cx + d / 2.0f, cy + 3.0f * d / 4.0f);
            p.lineTo (cx + d, cy + d / 4.0f);
        }
        else
        {
            p.startNewSubPath (cx + d / 2.0f, cy);
            p.lineTo (cx + d, cy + d / 2.0f);
            p.lineTo (cx + d / 2.0f, cy + d);
        }

        g.setColour (textColour.withAlpha ((juce::uint8) 0x99));
        g.strokePath (p, juce::PathStrokeType (1.0f));
    }

    bool BaseLookAndFeel::areLinesDrawnForTreeView (juce::TreeView&)   { return false; }
    int BaseLookAndFeel::getTreeViewIndentSize (juce::TreeView&)       { return 20; }

    //==============================================================================
    // Bubbles
    void BaseLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                      const juce::Rectangle<float>& body)
    {
        const juce::Rectangle<float> tipRect (tip.x, tip.y, 1.0f, 1.0f);
        const auto maximumArea = (body.getWidth() > 0.0f && body.getHeight() > 0.0f) ? body.getUnion (tipRect) : tipRect;

        juce::Path p;
        p.addBubble (body.reduced (0.5f), maximumArea, tip, 5.0f,
                     juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));

        g.setColour (windowBackgroundColour);
        g.fillPath (p);
        g.setColour (outlineColour);
        g.strokePath (p, juce::PathStrokeType (1.0f));
    }

    void BaseLookAndFeel::setComponentEffectForBubbleComponent (juce::BubbleComponent& bubble)
    {
        bubble.setComponentEffect (&bubbleShadow);
    }

    //==============================================================================
    // Alert windows
    juce::AlertWindow* BaseLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                           const juce::String& button1, const juce::String& button2,
                                                           const juce::String& button3, juce::MessageBoxIconType iconType,
                                                           int numButtons, juce::Component* associatedComponent)
    {
        auto* host = alertHost;

        if (associatedComponent == nullptr && host != nullptr)
            associatedComponent = host->getAlertParentWindow();

        auto* aw = new AppBaseAlertWindow (title, message, iconType, associatedComponent, host);

        const juce::KeyPress key1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
        juce::KeyPress key2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);

        if (key1 == key2)
            key2 = juce::KeyPress();

        switch (numButtons)
        {
            case 1:
                aw->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
                break;

            case 2:
                aw->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), key1);
                aw->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), key2);
                break;

            case 3:
                aw->addButton (button1, 1, key1);
                aw->addButton (button2, 2, key2);
                aw->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
                break;

            default:
                break;
        }

        return aw;
    }

    void BaseLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                        const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
    {
        g.fillAll (findColour (juce::AlertWindow::backgroundColourId, &alert));

        int n = juce::jmin (alert.getHeight() + 20, 130);

        if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
            n = juce::jmin (n, textArea.getHeight() + 50);

        const int iconX = n / 4 - n / 10 - n / 16;
        const int iconY = n / 4 - n / 10;
        const int side = juce::jmax (0, n - 2 * (n / 4));
        const juce::Rectangle<float> square ((float) iconX, (float) iconY, (float) side, (float) side);

        int iconSpaceUsed = 0;

        if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
        {
            juce::Path icon;
            juce::uint32 colour;
            char character;
            auto charBox = square;

            if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
            {
                colour = 0xffef5b56;
                character = '!';
                icon.addTriangle (square.getX() + square.getWidth() * 0.5f, square.getY(),
                                  square.getRight(), square.getBottom(),
                                  square.getX(), square.getBottom());
                icon = icon.createPathWithRoundedCorners (5.0f);
                charBox = charBox.translated (0.0f, (float) (side / 8));
            }
            else
            {
                const bool isInfo = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
                colour = isInfo ? 0xff0f79fc : 0xffffd264;
                character = isInfo ? 'i' : '?';
                icon.addEllipse (square);
            }

            juce::GlyphArrangement ga;
            ga.addFittedText (juce::Font ((float) side * 0.9f, juce::Font::bold),
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                              charBox.getX(), charBox.getY(), charBox.getWidth(), charBox.getHeight(),
                              juce::Justification::centred, 1);
            ga.createPath (icon);

            icon.setUsingNonZeroWinding (false);
            g.setColour (juce::Colour (colour));
            g.fillPath (icon);

            iconSpaceUsed = 80;
        }

        g.setColour (findColour (juce::AlertWindow::textColourId, &alert));
        textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpaceUsed, textArea.getY(),
                                                  textArea.getWidth() - iconSpaceUsed, textArea.getHeight()).toFloat());

        g.setColour (findColour (juce::AlertWindow::outlineColourId, &alert));
        g.drawRect (0, 0, alert.getWidth(), alert.getHeight(), 1);
    }

    int BaseLookAndFeel::getAlertBoxWindowFlags()
    {
        return juce::ComponentPeer::windowHasDropShadow;
    }

    juce::Array<int> BaseLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
    {
        juce::Array<int> widths;
        const int buttonHeight = getAlertWindowButtonHeight();

        for (auto* b : buttons)
            widths.add (getTextButtonWidthToFitText (*b, buttonHeight));

        return widths;
    }

    int BaseLookAndFeel::getAlertWindowButtonHeight()
    {
        return juce::roundToInt ((float) lineHeight * 1.8f);
    }

    juce::Font BaseLookAndFeel::getAlertWindowTitleFont()
    {
        auto messageFont = getAlertWindowMessageFont();
        return messageFont.withHeight (messageFont.getHeight() * 1.15f);
    }

    juce::Font BaseLookAndFeel::getAlertWindowMessageFont()   { return font; }
    juce::Font BaseLookAndFeel::getAlertWindowFont()          { return font; }

    //==============================================================================
    // Popup menus and menu bars
    void BaseLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
    {
        g.fillAll (menuColours[menuBackground]);
        g.setColour (menuColours[menuOutline]);
        g.drawRect (0, 0, width, height, 1);
    }

    void BaseLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                              const juce::PopupMenu::Options&)
    {
        drawPopupMenuBackground (g, width, height);
    }

    void BaseLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                             bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                             bool hasSubMenu, const juce::String& text,
                                             const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                             const juce::Colour* textColourToUse)
    {
        if (isSeparator)
        {
            auto r = area.reduced (5, 0);
            const int h = juce::jmax (r.getHeight(), 0);
            const int k = juce::jmin (h, h / 2 - 1);

            g.setColour (menuColours[menuSeparator].withMultipliedAlpha (0.5f));
            g.fillRect (r.getX(), r.getY() + k, r.getWidth(), juce::jmin (1, h - k));
            return;
        }

        auto colour = textColourToUse != nullptr ? *textColourToUse : menuColours[menuText];
        auto r = area.reduced (1);

        if (isHighlighted)
        {
            g.setColour (menuColours[menuHighlightedBackground]);
            g.fillRect (r);
            colour = menuColours[menuHighlightedText];
        }

        g.setColour (colour);

        if (! isActive)
            g.setOpacity (0.3f);

        auto itemFont = getPopupMenuFont();
        const float maxFontHeight = (float) area.getHeight() / 1.3f;

        if (itemFont.getHeight() > maxFontHeight)
            itemFont.setHeight (maxFontHeight);

        g.setFont (itemFont);

        auto iconArea = r.removeFromLeft (juce::jmin (r.getWidth(), r.getHeight() * 5 / 4)).reduced (3).toFloat();

        if (icon != nullptr)
            icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        else if (isTicked)
            drawTickMark (g, iconArea.reduced (0.0f, iconArea.getHeight() / 8.0f));

        if (hasSubMenu)
        {
            const float arrowH = 0.6f * getPopupMenuFont().getAscent();
            const float x = (float) r.removeFromRight ((int) arrowH).getX();
            const float cy = (float) (r.getY() + r.getHeight() / 2);

            juce::Path p;
            p.addTriangle (x, cy - arrowH * 0.5f, x, cy + arrowH * 0.5f, x + arrowH * 0.6f, cy);
            g.fillPath (p);
        }

        r.removeFromRight (3);
        g.drawFittedText (text, r, juce::Justification::centredLeft, 1, 0.0f);

        if (shortcutKeyText.isNotEmpty())
        {
            auto shortcutFont = itemFont;
            shortcutFont.setHeight (itemFont.getHeight() * 0.8f);
            shortcutFont.setHorizontalScale (0.95f);
            g.setFont (shortcutFont);
            g.drawText (shortcutKeyText, r.toFloat(), juce::Justification::centredRight, true);
        }
    }

    void BaseLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                        bool isHighlighted, const juce::PopupMenu::Item& item,
                                                        const juce::PopupMenu::Options&)
    {
        const auto* colour = item.colour != juce::Colour() ? &item.colour : nullptr;
        const bool hasSubMenu = item.subMenu != nullptr && (item.itemID == 0 || item.subMenu->getNumItems() > 0);

        drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, isHighlighted, item.isTicked, hasSubMenu,
                           item.text, item.shortcutKeyDescription, item.image.get(), colour);
    }

    void BaseLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      const juce::String& sectionName)
    {
        g.setFont (boldFont);
        g.setColour (menuColours[menuHeaderText]);
        g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16, area.getHeight(),
                          juce::Justification::centred, 1, 0.0f);
    }

    void BaseLookAndFeel::drawPopupMenuSectionHeaderWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                                 const juce::String& sectionName,
                                                                 const juce::PopupMenu::Options&)
    {
        drawPopupMenuSectionHeader (g, area, sectionName);
    }

    juce::Font BaseLookAndFeel::getPopupMenuFont()    { return font; }

    void BaseLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
    {
        const auto background = menuColours[menuBackground];
        const float w = (float) width, h = (float) height;

        g.setGradientFill (juce::ColourGradient (background, 0.0f, h * 0.5f,
                                                 background.withAlpha (0.0f), 0.0f, isScrollUpArrow ? h : 0.0f, false));
        g.fillRect (1, 1, width - 2, height - 2);

        const float hw = w * 0.5f, aw = h * 0.3f;
        const float y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
        const float y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);

        juce::Path p;
        p.addTriangle (hw - aw, y1, hw + aw, y1, hw, y2);
        g.setColour (menuColours[menuText].withAlpha ((juce::uint8) 0x80));
        g.fillPath (p);
    }

    void BaseLookAndFeel::drawPopupMenuUpDownArrowWithOptions (juce::Graphics& g, int width, int height,
                                                               bool isScrollUpArrow, const juce::PopupMenu::Options&)
    {
        drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
    }

    void BaseLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                     int standardMenuItemHeight, int& idealWidth, int& idealHeight)
    {
        if (isSeparator)
        {
            idealWidth = 50;
            idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
            return;
        }

        auto itemFont = getPopupMenuFont();

        if (standardMenuItemHeight < 1)
        {
            idealHeight = juce::roundToInt (itemFont.getHeight() * 1.3f);
        }
        else
        {
            if (itemFont.getHeight() > (float) standardMenuItemHeight / 1.3f)
                itemFont.setHeight ((float) standardMenuItemHeight / 1.3f);

            idealHeight = standardMenuItemHeight;
        }

        idealWidth = (int) std::ceil (itemFont.getStringWidthFloat (text)) + idealHeight * 2;
    }

    void BaseLookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator,
                                                                int standardMenuItemHeight, int& idealWidth,
                                                                int& idealHeight, const juce::PopupMenu::Options&)
    {
        getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
    }

    int BaseLookAndFeel::getMenuWindowFlags()    { return juce::ComponentPeer::windowHasDropShadow; }

    void BaseLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
    {
        g.fillAll (menuColours[menuBackground]);
        g.setColour (menuColours[menuOutline]);
        g.drawRect (0, 0, width, height, 1);
    }

    int BaseLookAndFeel::getDefaultMenuBarHeight()
    {
        return juce::roundToInt (font.getHeight() * 4.0f / 3.0f);
    }

    int BaseLookAndFeel::getMenuBarItemWidth (juce::MenuBarComponent& menuBar, int itemIndex, const juce::String& itemText)
    {
        return (int) std::ceil (getMenuBarFont (menuBar, itemIndex, itemText).getStringWidthFloat (itemText))
                 + menuBar.getHeight();
    }

    juce::Font BaseLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)    { return font; }

    void BaseLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                           const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen,
                                           bool, juce::MenuBarComponent& menuBar)
    {
        if (! menuBar.isEnabled())
        {
            g.setColour (menuColours[menuText].withMultipliedAlpha (0.5f));
        }
        else if (isMenuOpen || isMouseOverItem)
        {
            g.setColour (menuColours[menuHighlightedBackground]);
            g.fillRect (0, 0, width, height);
            g.setColour (menuColours[menuHighlightedText]);
        }
        else
        {
            g.setColour (menuColours[menuText]);
        }

        g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
        g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1, 0.0f);
    }

    juce::Component* BaseLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
    {
        return options.getParentComponent();
    }

    void BaseLookAndFeel::preparePopupMenuWindow (juce::Component&) {}

    bool BaseLookAndFeel::shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options&)    { return true; }

    int BaseLookAndFeel::getPopupMenuBorderSize()    { return 2; }

    int BaseLookAndFeel::getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&)
    {
        return getPopupMenuBorderSize();
    }

    void BaseLookAndFeel::drawPopupMenuColumnSeparatorWithOptions (juce::Graphics&, const juce::Rectangle<int>&,
                                                                   const juce::PopupMenu::Options&) {}

    int BaseLookAndFeel::getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&)    { return 0; }

    //==============================================================================
    // Combo boxes and labels
    void BaseLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                        int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
    {
        drawComboBoxBody (g, width, height, isButtonDown, false, buttonX, buttonY, buttonW, buttonH, box);
    }

    juce::Font BaseLookAndFeel::getComboBoxFont (juce::ComboBox& box)
    {
        return font.withHeight (juce::jmin (font.getHeight(), (float) box.getHeight() * 0.85f));
    }

    juce::Label* BaseLookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
    {
        if (auto* ownerDrawn = dynamic_cast<OwnerDrawComboBox*> (&box))
            return new OwnerDrawComboBox::ComboLabel (*ownerDrawn);

        return new AppLabel (juce::String(), juce::String());
    }

    void BaseLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
    {
        label.setBounds (1, 1, box.getWidth() - box.getHeight() + 3, box.getHeight() - 2);
        label.setFont (getComboBoxFont (box));
    }

    juce::PopupMenu::Options BaseLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
    {
        auto options = juce::PopupMenu::Options().withTargetComponent (&box)
                                                 .withItemThatMustBeVisible (box.getSelectedId())
                                                 .withMinimumWidth (box.getWidth())
                                                 .withMaximumNumColumns (1)
                                                 .withStandardItemHeight (label.getHeight());

        // A list opened inside a hosted plug-in's editor stays in that editor's window.
        if (auto* editor = box.findParentComponentOfClass<juce::AudioProcessorEditor>())
            options = options.withParentComponent (editor);

        return options;
    }

    void BaseLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
    {
        g.setColour (findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f));

        const auto labelFont = label.getLookAndFeel().getLabelFont (label);
        g.setFont (labelFont);

        const auto area = label.getBorderSize().subtractedFrom (label.getBounds());
        g.drawFittedText (box.getTextWhenNothingSelected(), area, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / labelFont.getHeight())),
                          label.getMinimumHorizontalScale());
    }

    void BaseLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
    {
        const bool enabled = label.isEnabled();

        if (label.isBeingEdited())
        {
            if (enabled)
            {
                g.setColour (outlineColour);
                g.drawRect (0, 0, label.getWidth(), label.getHeight(), 1);
            }

            return;
        }

        // A label reads its own text colour, which the colour lookup does not see.
        g.setColour (label.isColourSpecified (juce::Label::textColourId)
                        ? label.findColour (juce::Label::textColourId)
                        : textColour.withMultipliedAlpha (enabled ? 1.0f : 0.5f));

        drawLabelText (g, label, getLabelFont (label));
    }

    void BaseLookAndFeel::drawLabelText (juce::Graphics& g, const juce::Label& label, const juce::Font& textFont)
    {
        g.setFont (textFont);

        const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        g.drawFittedText (label.getText(), area, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / textFont.getHeight())),
                          label.getMinimumHorizontalScale());
    }

    juce::Font BaseLookAndFeel::getLabelFont (juce::Label& label)
    {
        auto f = label.getFont();
        const float maxHeight = (float) label.getHeight() * 0.85f;

        if (f.getHeight() > maxHeight)
            f.setHeight (maxHeight);

        return f;
    }

    juce::BorderSize<int> BaseLookAndFeel::getLabelBorderSize (juce::Label& label)
    {
        return label.getBorderSize();
    }

    //==============================================================================
    // Sliders
    void BaseLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
    {
        if (! isBarStyle (style))
        {
            drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
            drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
            return;
        }

        const bool vertical = style == juce::Slider::LinearBarVertical;

        juce::Path bar;

        if (vertical)
            bar.addRectangle ((float) x, sliderPos, (float) width, (float) height + 1.0f - sliderPos);
        else
            bar.addRectangle ((float) x, (float) y, sliderPos - (float) x, (float) height);

        const auto base = progressColour.withMultipliedSaturation (slider.isEnabled() ? 1.0f : 0.5f)
                                        .withMultipliedAlpha (0.8f);

        g.setGradientFill (juce::ColourGradient::vertical (base.brighter (0.08f), 0.0f, base.darker (0.08f), (float) height));
        g.fillPath (bar);

        g.setColour (base.darker (0.2f));

        if (vertical)
            g.fillRect ((float) x, sliderPos, (float) width, 1.0f);
        else
            g.fillRect (sliderPos, (float) y, 1.0f, (float) height);
    }

    void BaseLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                      float, float, float, juce::Slider::SliderStyle style, juce::Slider&)
    {
        g.setColour (outlineColour.contrasting (0.2f));

        if (isHorizontalStyle (style))
            g.fillRect (x, y + height / 2 - 1, width, 2);
        else
            g.fillRect (x + width / 2 - 1, y, 2, height);
    }

    void BaseLookAndFeel::drawLinearSliderOutline (juce::Graphics& g, int, int, int, int,
                                                   juce::Slider::SliderStyle, juce::Slider& slider)
    {
        if (slider.getTextBoxPosition() != juce::Slider::NoTextBox)
            return;

        g.setColour (getComponentColour (slider, juce::Slider::textBoxOutlineColourId));
        g.drawRect (0, 0, slider.getWidth(), slider.getHeight(), 1);
    }

    void BaseLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
    {
        const float radius = (float) (getSliderThumbRadius (slider) - 2);
        const bool enabled = slider.isEnabled();

        if (style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical)
        {
            const bool dragging = slider.getThumbBeingDragged() == 0 && enabled;

            juce::Colour face;

            if (! enabled)          face = buttonColour.withMultipliedAlpha (0.5f);
            else if (dragging)      face = buttonDownColour;
            else if (slider.isMouseOver (true)) face = buttonOverColour;
            else                    face = buttonColour;

            const auto edge = dragging ? accentColour.withAlpha ((juce::uint8) 0x80)
                                       : buttonOutlineColour.withAlpha ((juce::uint8) juce::roundToInt ((enabled ? 0.8f : 0.2f) * 255.0f));

            const auto thumb = style == juce::Slider::LinearHorizontal
                ? juce::Rectangle<float> (sliderPos - radius / 2.0f, (float) y, radius, (float) height)
                : juce::Rectangle<float> ((float) x, sliderPos - radius / 2.0f, (float) width, radius);

            g.setColour (face);
            g.fillRect (thumb);
            g.setColour (edge);
            g.drawRect (thumb.toNearestInt(), 1);
            return;
        }

        const auto knobColour = createBaseColour (getComponentColour (slider, juce::Slider::thumbColourId),
                                                  slider.hasKeyboardFocus (false) && enabled,
                                                  slider.isMouseOverOrDragging() && enabled,
                                                  slider.isMouseButtonDown() && enabled);
        const float outlineThickness = enabled ? 0.8f : 0.3f;
        const float sr = radius;

        if (style == juce::Slider::ThreeValueVertical)
            drawGlassSphere (g, (float) x + (float) width * 0.5f - sr, sliderPos - sr, sr * 2.0f, knobColour, outlineThickness);
        else if (style == juce::Slider::ThreeValueHorizontal)
            drawGlassSphere (g, sliderPos - sr, (float) y + (float) height * 0.5f - sr, sr * 2.0f, knobColour, outlineThickness);

        if (style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical)
        {
            drawGlassPointer (g, juce::jmax (0.0f, (float) x + (float) width * 0.5f - sr * 2.0f), minSliderPos - sr,
                              sr * 2.0f, knobColour, outlineThickness, 1);
            drawGlassPointer (g, juce::jmin ((float) x + (float) width - sr * 2.0f, (float) x + (float) width * 0.5f),
                              maxSliderPos - juce::jmin (sr, (float) width * 0.4f), sr * 2.0f, knobColour, outlineThickness, 3);
        }
        else if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal)
        {
            drawGlassPointer (g, minSliderPos - juce::jmin (sr, (float) height * 0.4f),
                              juce::jmax (0.0f, (float) y + (float) height * 0.5f - sr * 2.0f),
                              sr * 2.0f, knobColour, outlineThickness, 2);
            drawGlassPointer (g, maxSliderPos - sr,
                              juce::jmin ((float) y + (float) height - sr * 2.0f, (float) y + (float) height * 0.5f),
                              sr * 2.0f, knobColour, outlineThickness, 4);
        }
    }

    int BaseLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
    {
        return juce::jmin (slider.getWidth() / 2, juce::jmin (slider.getHeight() / 2, 8)) + 2;
    }

    void BaseLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                            juce::Slider& slider)
    {
        const float radius = (float) (juce::jmin (width / 2, height / 2) - 2);
        const float centreX = (float) x + (float) width * 0.5f;
        const float centreY = (float) y + (float) height * 0.5f;
        const float rx = centreX - radius, ry = centreY - radius, rw = radius * 2.0f;
        const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
        const bool enabled = slider.isEnabled();
        const bool hovered = slider.isMouseOverOrDragging() && enabled;

        g.setColour (enabled ? accentColour.withAlpha (hovered ? 1.0f : 0.7f) : juce::Colour (0x80808080));

        if (radius > 12.0f)
        {
            constexpr float thickness = 0.7f;

            juce::Path filledArc;
            filledArc.addPieSegment (rx, ry, rw, rw, rotaryStartAngle, angle, thickness);
            g.fillPath (filledArc);

            const float innerRadius = radius * 0.2f;
            juce::Path pointer;
            pointer.addTriangle (-innerRadius, 0.0f, 0.0f, -radius * thickness * 1.1f, innerRadius, 0.0f);
            pointer.addEllipse (-innerRadius, -innerRadius, innerRadius * 2.0f, innerRadius * 2.0f);
            g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centreX, centreY));

            g.setColour (enabled ? outlineColour : juce::Colour (0x80808080));

            juce::Path outlineArc;
            outlineArc.addPieSegment (rx, ry, rw, rw, rotaryStartAngle, rotaryEndAngle, thickness);
            outlineArc.closeSubPath();
            g.strokePath (outlineArc, juce::PathStrokeType (enabled ? (hovered ? 2.0f : 1.2f) : 0.3f));
        }
        else
        {
            juce::Path p;
            p.addEllipse (-0.4f * rw, -0.4f * rw, rw * 0.8f, rw * 0.8f);
            juce::PathStrokeType (rw * 0.1f).createStrokedPath (p, p);
            p.addLineSegment (juce::Line<float> (0.0f, 0.0f, 0.0f, -radius), rw * 0.2f);
            g.fillPath (p, juce::AffineTransform::rotation (angle).translated (centreX, centreY));
        }
    }

    juce::Button* BaseLookAndFeel::createSliderButton (juce::Slider&, bool isIncrement)
    {
        constexpr int incrementIcon = 129, decrementIcon = 119;

        auto* button = new SvgDrawableButton (isIncrement ? incrementIcon : decrementIcon, 0.2f,
                                              juce::DrawableButton::ImageOnButtonBackground, 0.9f, false);
        button->setWantsKeyboardFocus (false);
        return button;
    }

    juce::Label* BaseLookAndFeel::createSliderTextBox (juce::Slider&)
    {
        auto* label = new SliderLabelComp();
        label->setInterceptsMouseClicks (true, true);

        if (label->getJustificationType() != juce::Justification::centred)
            label->setJustificationType (juce::Justification::centred);

        label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
        return label;
    }

    juce::ImageEffectFilter* BaseLookAndFeel::getSliderEffect (juce::Slider&)    { return nullptr; }
    juce::Font BaseLookAndFeel::getSliderPopupFont (juce::Slider&)                { return font; }

    int BaseLookAndFeel::getSliderPopupPlacement (juce::Slider&)
    {
        return juce::BubbleComponent::above | juce::BubbleComponent::below
             | juce::BubbleComponent::left | juce::BubbleComponent::right;
    }

    juce::Slider::SliderLayout BaseLookAndFeel::getSliderLayout (juce::Slider& slider)
    {
        if (auto* holder = dynamic_cast<SliderLayoutHolder*> (slider.getProperties()[sliderLayoutProperty].getObject()))
            if (holder->function != nullptr)
                return holder->function();

        const auto position = slider.getTextBoxPosition();
        const bool sideBox = position == juce::Slider::TextBoxLeft || position == juce::Slider::TextBoxRight;
        const auto bounds = slider.getLocalBounds();

        const int boxW = juce::jmax (0, juce::jmin (slider.getTextBoxWidth(), bounds.getWidth() - (sideBox ? 30 : 0)));
        const int boxH = juce::jmax (0, juce::jmin (slider.getTextBoxHeight(), bounds.getHeight() - (sideBox ? 0 : 15)));

        juce::Slider::SliderLayout layout;

        if (position != juce::Slider::NoTextBox)
        {
            if (slider.isBar())
            {
                layout.textBoxBounds = bounds;
            }
            else
            {
                const int boxX = position == juce::Slider::TextBoxLeft ? 0
                               : position == juce::Slider::TextBoxRight ? bounds.getWidth() - boxW
                               : (bounds.getWidth() - boxW) / 2;
                const int boxY = position == juce::Slider::TextBoxAbove ? 0
                               : position == juce::Slider::TextBoxBelow ? bounds.getHeight() - boxH
                               : (bounds.getHeight() - boxH) / 2;
                layout.textBoxBounds = { boxX, boxY, boxW, boxH };
            }
        }

        layout.sliderBounds = bounds;

        if (slider.isBar())
        {
            layout.sliderBounds.reduce (1, 1);
            return layout;
        }

        switch (position)
        {
            case juce::Slider::TextBoxLeft:     layout.sliderBounds.removeFromLeft (boxW); break;
            case juce::Slider::TextBoxRight:    layout.sliderBounds.removeFromRight (boxW); break;
            case juce::Slider::TextBoxAbove:    layout.sliderBounds.removeFromTop (boxH); break;
            case juce::Slider::TextBoxBelow:    layout.sliderBounds.removeFromBottom (boxH); break;
            case juce::Slider::NoTextBox:
            default:                            break;
        }

        const int thumbIndent = getSliderThumbRadius (slider);

        if (slider.isHorizontal())
            layout.sliderBounds.reduce (thumbIndent, 0);
        else if (slider.isVertical())
            layout.sliderBounds.reduce (0, thumbIndent);

        return layout;
    }

    //==============================================================================
    // Windows and title bars
    void BaseLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
    {
        const float lineThickness = juce::jmin ((float) w, (float) h) * 0.075f;

        for (float i = 0.0f; i < 1.0f; i += 0.3f)
        {
            g.setColour (juce::Colour (0xffd3d3d3));
            g.drawLine ((float) w * i, (float) h + 1.0f, (float) w + 1.0f, (float) h * i, lineThickness);

            g.setColour (juce::Colour (0xff555555));
            g.drawLine ((float) w * i + lineThickness, (float) h + 1.0f,
                        (float) w + 1.0f, (float) h * i + lineThickness, lineThickness);
        }
    }

    void BaseLookAndFeel::drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border)
    {
        if (border.isEmpty())
            return;

        const juce::Rectangle<int> fullSize (0, 0, w, h);
        const auto centreArea = border.subtractedFrom (fullSize);

        juce::Graphics::ScopedSaveState state (g);
        g.excludeClipRegion (centreArea);

        g.setColour (juce::Colour (0x50000000));
        g.drawRect (fullSize);

        g.setColour (juce::Colour (0x19000000));
        g.drawRect (centreArea.expanded (1, 1));
    }

    void BaseLookAndFeel::fillResizableWindowBackground (juce::Graphics& g, int, int, const juce::BorderSize<int>&,
                                                         juce::ResizableWindow&)
    {
        g.fillAll (editorBackgroundColour);
    }

    void BaseLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                                     juce::ResizableWindow&) {}

    void BaseLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                      int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                      bool drawTitleTextOnLeft)
    {
        if (w * h == 0)
            return;

        const bool isActive = window.isActiveWindow();
        const auto background = getComponentColour (window, juce::ResizableWindow::backgroundColourId);

        g.setGradientFill (juce::ColourGradient::vertical (background, 0.0f,
                                                           background.contrasting (isActive ? 0.15f : 0.05f), (float) h));
        g.fillAll();

        const juce::Font titleFont (juce::Font::getDefaultSansSerifFontName(), "Bold", (float) h * 0.65f);
        g.setFont (titleFont);

        int textW = (int) std::ceil (titleFont.getStringWidthFloat (window.getName()));
        int iconW = 0, iconH = 0;

        if (icon != nullptr)
        {
            iconH = (int) titleFont.getHeight();
            iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
        }

        textW = juce::jmin (titleSpaceW, textW + iconW);
        int textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);

        if (textX + textW > titleSpaceX + titleSpaceW)
            textX = titleSpaceX + titleSpaceW - textW;

        if (icon != nullptr)
        {
            g.setOpacity (isActive ? 1.0f : 0.6f);
            g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
            textX += iconW;
            textW -= iconW;
        }

        // The look-and-feel's own table only mirrors the scheme for JUCE's widgets: a title colour
        // counts as chosen only when it is set on the window.
        if (window.isColourSpecified (juce::DocumentWindow::textColourId))
            g.setColour (window.findColour (juce::DocumentWindow::textColourId));
        else
            g.setColour (background.contrasting (isActive ? 0.7f : 0.4f));

        g.drawText (window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
    }

    juce::Button* BaseLookAndFeel::createDocumentWindowButton (int buttonType)
    {
        juce::Path shape;

        switch (buttonType)
        {
            case juce::DocumentWindow::closeButton:
                shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, 0.28f);
                shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, 0.28f);
                return new DocumentWindowButton ("Close window", textColour, shape, shape);

            case juce::DocumentWindow::minimiseButton:
                shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.2f);
                return new DocumentWindowButton ("Minimise", juce::Colour (0xffaa8811), shape, shape);

            case juce::DocumentWindow::maximiseButton:
            {
                shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, 0.2f);
                shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.2f);

                juce::Path fullscreenShape;
                fullscreenShape.startNewSubPath (45.0f, 100.0f);
                fullscreenShape.lineTo (0.0f, 100.0f);
                fullscreenShape.lineTo (0.0f, 0.0f);
                fullscreenShape.lineTo (100.0f, 0.0f);
                fullscreenShape.lineTo (100.0f, 45.0f);
                fullscreenShape.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
                juce::PathStrokeType (30.0f).createStrokedPath (fullscreenShape, fullscreenShape);

                return new DocumentWindowButton ("Maximise", juce::Colour (0xff119911), shape, fullscreenShape);
            }

            default:
                return nullptr;
        }
    }

    void BaseLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                         int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                                         juce::Button* maximiseButton, juce::Button* closeButton,
                                                         bool positionTitleBarButtonsOnLeft)
    {
        const int buttonW = titleBarH - titleBarH / 8;
        int x = positionTitleBarButtonsOnLeft ? titleBarX + 4 : titleBarX + titleBarW - buttonW - buttonW / 4;

        if (closeButton != nullptr)
        {
            closeButton->setBounds (x, titleBarY, buttonW, titleBarH);
            x += positionTitleBarButtonsOnLeft ? buttonW : -(buttonW + buttonW / 4);
        }

        if (positionTitleBarButtonsOnLeft)
            std::swap (minimiseButton, maximiseButton);

        if (maximiseButton != nullptr)
        {
            maximiseButton->setBounds (x, titleBarY, buttonW, titleBarH);
            x += positionTitleBarButtonsOnLeft ? buttonW : -buttonW;
        }

        if (minimiseButton != nullptr)
            minimiseButton->setBounds (x, titleBarY, buttonW, titleBarH);
    }

    //==============================================================================
    // Tooltips and call-out boxes
    juce::Rectangle<int> BaseLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                            juce::Rectangle<int> parentArea)
    {
        const auto layout = layoutTooltipText (tipText, font, juce::Colours::black);
        const int w = juce::roundToInt (layout.getWidth() + 14.0f + 0.5f);
        const int h = juce::roundToInt (layout.getHeight() + 6.0f + 0.5f);

        const int x = screenPos.x > parentArea.getX() + parentArea.getWidth() / 2 ? screenPos.x - w - 12 : screenPos.x + 24;
        const int y = screenPos.y > parentArea.getY() + parentArea.getHeight() / 2 ? screenPos.y - h - 6 : screenPos.y + 6;

        return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
    }

    void BaseLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
    {
        const bool dark = isDarkTheme();

        g.fillAll (dark ? buttonColour : windowBackgroundColour);
        g.setColour (dark ? textColour.withAlpha ((juce::uint8) 0x80) : outlineColour);
        g.drawRect (0, 0, width, height, 1);

        layoutTooltipText (text, font, textColour).draw (g, juce::Rectangle<float> ((float) width, (float) height));
    }

    void BaseLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                                    juce::Image& cachedImage)
    {
        if (cachedImage.isNull())
        {
            cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
            juce::Graphics g2 (cachedImage);
            juce::DropShadow (shadowColour, 8, { 0, 2 }).drawForPath (g2, path);
        }

        g.setColour (juce::Colours::black);
        g.drawImageAt (cachedImage, 0, 0);

        g.setColour (windowBackgroundColour);
        g.fillPath (path);
        g.setColour (outlineColour);
        g.strokePath (path, juce::PathStrokeType (2.0f));
    }

    int BaseLookAndFeel::getCallOutBoxBorderSize (const juce::CallOutBox&)       { return 20; }
    float BaseLookAndFeel::getCallOutBoxCornerSize (const juce::CallOutBox&)     { return 9.0f; }

    //==============================================================================
    // Tabbed button bars
    int BaseLookAndFeel::getTabButtonSpaceAroundImage()      { return 0; }
    int BaseLookAndFeel::getTabButtonOverlap (int)           { return 0; }

    int BaseLookAndFeel::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
    {
        const int textW = (int) std::ceil (font.getStringWidthFloat (button.getButtonText().trim()));
        int width = (getTabButtonOverlap (tabDepth) * 6 + textW * 3) / 2;

        if (auto* extra = button.getExtraComponent())
            width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

        return juce::jlimit (tabDepth * 2, tabDepth * 8, width);
    }

    juce::Rectangle<int> BaseLookAndFeel::getTabButtonExtraComponentBounds (const juce::TabBarButton& button,
                                                                            juce::Rectangle<int>& textArea,
                                                                            juce::Component& comp)
    {
        const auto orientation = button.getTabbedButtonBar().getOrientation();
        const bool before = button.getExtraComponentPlacement() == juce::TabBarButton::beforeText;

        switch (orientation)
        {
            case juce::TabbedButtonBar::TabsAtLeft:
                return before ? textArea.removeFromBottom (comp.getHeight()) : textArea.removeFromTop (comp.getHeight());

            case juce::TabbedButtonBar::TabsAtRight:
                return before ? textArea.removeFromTop (comp.getHeight()) : textArea.removeFromBottom (comp.getHeight());

            case juce::TabbedButtonBar::TabsAtTop:
            case juce::TabbedButtonBar::TabsAtBottom:
            default:
                return before ? textArea.removeFromLeft (comp.getWidth()) : textArea.removeFromRight (comp.getWidth());
        }
    }

    void BaseLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
    {
        auto area = button.getActiveArea();
        const bool front = button.isFrontTab();

        if (front)
            g.setColour (windowBackgroundColour);
        else
            g.setColour (isMouseDown ? buttonDownColour : (isMouseOver ? buttonOverColour : toolbarColour));

        g.fillRect (area);

        if (front)
        {
            g.setColour (outlineColour);

            if (button.getIndex() > 0)
            {
                g.fillRect (area.getX(), area.getY(), 1, area.getHeight());
                area.removeFromLeft (1);
            }

            g.fillRect (area.getRight() - 1, area.getY(), 1, area.getHeight());
        }

        drawTabButtonText (button, g, isMouseOver, isMouseDown);
    }

    juce::Font BaseLookAndFeel::getTabButtonFont (juce::TabBarButton&, float)    { return font; }

    void BaseLookAndFeel::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
    {
        const auto area = button.getTextArea().toFloat();
        const auto orientation = button.getTabbedButtonBar().getOrientation();
        const bool vertical = orientation == juce::TabbedButtonBar::TabsAtLeft || orientation == juce::TabbedButtonBar::TabsAtRight;

        const float length = vertical ? area.getHeight() : area.getWidth();
        const float depth = vertical ? area.getWidth() : area.getHeight();

        auto tabFont = font;
        tabFont.setUnderline (button.hasKeyboardFocus (false));

        juce::AffineTransform t;

        switch (orientation)
        {
            case juce::TabbedButtonBar::TabsAtLeft:
                t = t.rotated (juce::MathConstants<float>::pi * -0.5f).translated (area.getX(), area.getBottom());
                break;

            case juce::TabbedButtonBar::TabsAtRight:
                t = t.rotated (juce::MathConstants<float>::pi * 0.5f).translated (area.getRight(), area.getY());
                break;

            case juce::TabbedButtonBar::TabsAtTop:
            case juce::TabbedButtonBar::TabsAtBottom:
            default:
                t = t.translated (area.getX(), area.getY());
                break;
        }

        const float alpha = ! button.isEnabled() ? 0.3f
                          : (button.isFrontTab() || isMouseOver || isMouseDown) ? 1.0f : 0.6f;

        g.setColour (textColour.withMultipliedAlpha (alpha));
        g.setFont (tabFont);
        g.addTransform (t);
        g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) length, (int) depth,
                          juce::Justification::centred, juce::jmax (1, (int) depth / 12), 0.0f);
    }

    void BaseLookAndFeel::drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) {}

    void BaseLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
    {
        g.setColour (outlineColour);

        switch (bar.getOrientation())
        {
            case juce::TabbedButtonBar::TabsAtLeft:     g.fillRect (w - 1, 0, 1, h); break;
            case juce::TabbedButtonBar::TabsAtRight:    g.fillRect (0, 0, 1, h); break;
            case juce::TabbedButtonBar::TabsAtBottom:   g.fillRect (0, 0, w, 1); break;
            case juce::TabbedButtonBar::TabsAtTop:
            default:                                    g.fillRect (0, h - 1, w, 1); break;
        }
    }

    void BaseLookAndFeel::createTabButtonShape (juce::TabBarButton& button, juce::Path& p, bool, bool)
    {
        const auto activeArea = button.getActiveArea();
        const float w = (float) activeArea.getWidth();
        const float h = (float) activeArea.getHeight();
        const float depth = button.getTabbedButtonBar().isVertical() ? w : h;
        const float indent = (float) getTabButtonOverlap ((int) depth);
        constexpr float overhang = 4.0f;

        switch (button.getTabbedButtonBar().getOrientation())
        {
            case juce::TabbedButtonBar::TabsAtLeft:
                p.startNewSubPath (w, 0.0f);
                p.lineTo (0.0f, indent);
                p.lineTo (0.0f, h - indent);
                p.lineTo (w, h);
                p.lineTo (w + overhang, h + overhang);
                p.lineTo (w + overhang, -overhang);
                break;

            case juce::TabbedButtonBar::TabsAtRight:
                p.startNewSubPath (0.0f, 0.0f);
                p.lineTo (w, indent);
                p.lineTo (w, h - indent);
                p.lineTo (0.0f, h);
                p.lineTo (-overhang, h + overhang);
                p.lineTo (-overhang, -overhang);
                break;

            case juce::TabbedButtonBar::TabsAtBottom:
                p.startNewSubPath (0.0f, 0.0f);
                p.lineTo (indent, h);
                p.lineTo (w - indent, h);
                p.lineTo (w, 0.0f);
                p.lineTo (w + overhang, -overhang);
                p.lineTo (-overhang, -overhang);
                break;

            case juce::TabbedButtonBar::TabsAtTop:
            default:
                p.startNewSubPath (0.0f, h);
                p.lineTo (indent, 0.0f);
                p.lineTo (w - indent, 0.0f);
                p.lineTo (w, h);
                p.lineTo (w + overhang, h + overhang);
                p.lineTo (-overhang, h + overhang);
                break;
        }

        p.closeSubPath();
        p = p.createPathWithRoundedCorners (3.0f);
    }

    void BaseLookAndFeel::fillTabButtonShape (juce::TabBarButton& button, juce::Graphics& g, const juce::Path& path, bool, bool)
    {
        const auto background = button.getTabBackgroundColour();
        const bool front = button.isFrontTab();

        g.setColour (front ? background : background.withMultipliedAlpha (0.9f));
        g.fillPath (path);

        g.setColour (getComponentColour (button, front ? juce::TabbedButtonBar::frontOutlineColourId
                                                       : juce::TabbedButtonBar::tabOutlineColourId)
                        .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
        g.strokePath (path, juce::PathStrokeType (front ? 1.0f : 0.5f));
    }

    juce::Button* BaseLookAndFeel::createTabBarExtrasButton()
    {
        juce::Path circle;
        circle.addEllipse (-10.0f, -10.0f, 120.0f, 120.0f);

        juce::DrawablePath ellipse;
        ellipse.setPath (circle);
        ellipse.setFill (juce::Colour (0x99ffffff));

        juce::DrawablePath plus;
        plus.setPath (createPlusSignPath());
        plus.setFill (juce::Colour (0x59000000));

        juce::DrawableComposite normalImage;
        normalImage.addAndMakeVisible (ellipse.createCopy().release());
        normalImage.addAndMakeVisible (plus.createCopy().release());

        plus.setFill (juce::Colour (0xcc000000));

        juce::DrawableComposite overImage;
        overImage.addAndMakeVisible (ellipse.createCopy().release());
        overImage.addAndMakeVisible (plus.createCopy().release());

        auto* button = new juce::DrawableButton (juce::String(), juce::DrawableButton::ImageFitted);
        button->setImages (&normalImage, &overImage, nullptr);
        return button;
    }

    //==============================================================================
    // Property panels, file-name boxes, group boxes, table headers
    void BaseLookAndFeel::drawPropertyPanelSectionHeader (juce::Graphics& g, const juce::String& name, bool isOpen,
                                                          int width, int height)
    {
        const float size = (float) height * 0.75f;
        const float indent = ((float) height - size) * 0.5f;

        drawTreeviewPlusMinusBox (g, { indent, indent, size, size }, editorBackgroundColour, isOpen, false);

        const int textX = (int) (indent * 2.0f + size + 2.0f);
        g.setColour (textColour);
        g.setFont (boldFont);
        g.drawText (name, textX, 0, width - textX - 4, height, juce::Justification::centredLeft, true);
    }

    void BaseLookAndFeel::drawPropertyComponentBackground (juce::Graphics& g, int width, int height, juce::PropertyComponent&)
    {
        g.setColour (editorBackgroundColour);
        g.fillRect (0, 0, width, height - 1);
    }

    void BaseLookAndFeel::drawPropertyComponentLabel (juce::Graphics& g, int, int, juce::PropertyComponent& component)
    {
        g.setColour (textColour.withMultipliedAlpha (component.isEnabled() ? 1.0f : 0.6f));
        g.setFont (font);

        const auto r = getPropertyComponentContentPosition (component);
        g.drawFittedText (component.getName(), 3, r.getY(), r.getX() - 5, r.getHeight(),
                          juce::Justification::centredLeft, 2);
    }

    juce::Rectangle<int> BaseLookAndFeel::getPropertyComponentContentPosition (juce::PropertyComponent& component)
    {
        const int w = juce::jmin (200, component.getWidth() / 3);
        return { w, 1, component.getWidth() - w - 1, component.getHeight() - 3 };
    }

    int BaseLookAndFeel::getPropertyPanelSectionHeaderHeight (const juce::String& sectionTitle)
    {
        return sectionTitle.isEmpty() ? 0 : 22;
    }

    juce::Button* BaseLookAndFeel::createFilenameComponentBrowseButton (const juce::String& text)
    {
        return new juce::TextButton (text, "click to browse for a different file");
    }

    void BaseLookAndFeel::layoutFilenameComponent (juce::FilenameComponent& component, juce::ComboBox* filenameBox,
                                                   juce::Button* browseButton)
    {
        if (browseButton == nullptr || filenameBox == nullptr)
            return;

        browseButton->setSize (80, component.getHeight());

        if (auto* textButton = dynamic_cast<juce::TextButton*> (browseButton))
            textButton->changeWidthToFitText();

        browseButton->setTopRightPosition (component.getWidth(), 0);
        filenameBox->setBounds (0, 0, browseButton->getX(), component.getHeight());
    }

    void BaseLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String& text,
                                                     const juce::Justification& position, juce::GroupComponent& group)
    {
        constexpr float indent = 3.0f, textEdgeGap = 4.0f;

        const float x = indent;
        const float y = font.getAscent() - 3.0f;
        const float w = juce::jmax (0.0f, (float) width - x * 2.0f);
        const float h = juce::jmax (0.0f, (float) height - y - indent);
        const float cs = juce::jmin (5.0f, w * 0.5f, h * 0.5f);
        const float cs2 = cs * 2.0f;

        const float textW = text.isEmpty() ? 0.0f
                                           : juce::jlimit (0.0f, juce::jmax (0.0f, w - cs2 - textEdgeGap * 2.0f),
                                                           std::ceil (font.getStringWidthFloat (text)) + textEdgeGap * 2.0f);
        float textX = cs + textEdgeGap;

        if (position.testFlags (juce::Justification::horizontallyCentred))
            textX = cs + (w - cs2 - textW) * 0.5f;
        else if (position.testFlags (juce::Justification::right))
            textX = w - cs - textW - textEdgeGap;

        juce::Path p;
        p.startNewSubPath (x + textX + textW, y);
        p.lineTo (x + w - cs, y);
        p.addArc (x + w - cs2, y, cs2, cs2, 0.0f, juce::MathConstants<float>::halfPi);
        p.lineTo (x + w, y + h - cs);
        p.addArc (x + w - cs2, y + h - cs2, cs2, cs2, juce::MathConstants<float>::halfPi, juce::MathConstants<float>::pi);
        p.lineTo (x + cs, y + h);
        p.addArc (x, y + h - cs2, cs2, cs2, juce::MathConstants<float>::pi, juce::MathConstants<float>::pi * 1.5f);
        p.lineTo (x, y + cs);
        p.addArc (x, y, cs2, cs2, juce::MathConstants<float>::pi * 1.5f, juce::MathConstants<float>::twoPi);
        p.lineTo (x + textX, y);

        const float alpha = group.isEnabled() ? 1.0f : 0.5f;

        g.setColour (outlineColour.withMultipliedAlpha (alpha * 0.8f));
        g.strokePath (p, juce::PathStrokeType (1.0f));

        g.setColour (textColour.withMultipliedAlpha (alpha));
        g.setFont (font);
        g.drawText (text, juce::roundToInt (x + textX), 0, juce::roundToInt (textW), juce::roundToInt (font.getHeight()),
                    juce::Justification::centred, true);
    }

    void BaseLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
    {
        g.fillAll (windowBackgroundColour);
        g.setColour (outlineColour);

        auto area = header.getLocalBounds();

        for (int i = header.getNumColumns (true); --i >= 0;)
            g.fillRect (header.getColumnPosition (i).getRight() - 1, 0, 1, area.getHeight());

        g.fillRect (0, area.getHeight() - 1, area.getWidth(), 1);
    }

    void BaseLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& columnName,
                                                 int, int width, int height, bool isMouseOver, bool isMouseDown,
                                                 int columnFlags)
    {
        int textW = juce::jmax (0, width - 8);
        const int h = juce::jmax (0, height);

        const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
        const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;

        if (forwards || backwards)
        {
            if (isMouseDown)        g.fillAll (buttonDownColour);
            else if (isMouseOver)   g.fillAll (buttonOverColour);

            const int arrowW = juce::jmin (textW, height / 2);
            textW -= arrowW;
            drawSortArrow (g, juce::Rectangle<int> (textW + 6, 2, juce::jmax (0, arrowW - 4), juce::jmax (0, height - 4)).toFloat(),
                           forwards);
        }

        g.setColour (textColour);
        g.setFont (font);
        g.drawFittedText (columnName, 4, 0, textW, h, juce::Justification::centredLeft, 1);
    }

    //==============================================================================
    // Toolbars, concertina panels, progress bars, resizer bars
    void BaseLookAndFeel::paintToolbarBackground (juce::Graphics& g, int, int, juce::Toolbar&)
    {
        g.fillAll (toolbarColour);
    }

    juce::Button* BaseLookAndFeel::createToolbarMissingItemsButton (juce::Toolbar&)
    {
        return createTabBarExtrasButton();
    }

    void BaseLookAndFeel::paintToolbarButtonBackground (juce::Graphics& g, int, int, bool isMouseOver, bool isMouseDown,
                                                        juce::ToolbarItemComponent&)
    {
        if (isMouseDown)
            g.fillAll (buttonDownColour);
        else if (isMouseOver)
            g.fillAll (buttonOverColour);
    }

    void BaseLookAndFeel::paintToolbarButtonLabel (juce::Graphics& g, int x, int y, int width, int height,
                                                   const juce::String& text, juce::ToolbarItemComponent& item)
    {
        g.setColour (textColour.withAlpha (item.isEnabled() ? 1.0f : 0.25f));

        const auto labelFont = font.withHeight (juce::jmin ((float) height * 0.85f, font.getHeight()));
        g.setFont (labelFont);
        g.drawFittedText (text, x, y, width, height, juce::Justification::centred,
                          juce::jmax (1, height / juce::jmax (1, (int) labelFont.getHeight())));
    }

    void BaseLookAndFeel::drawConcertinaPanelHeader (juce::Graphics& g, const juce::Rectangle<int>& area, bool isMouseOver,
                                                     bool, juce::ConcertinaPanel&, juce::Component& panel)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (isMouseOver ? 0.4f : 0.2f),
                                                           (float) area.getY(),
                                                           juce::Colour (0xff555555).withAlpha ((juce::uint8) 0x1a),
                                                           (float) area.getBottom()));
        g.fillAll();

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x1a));
        g.fillRect (area.getX(), area.getY(), area.getWidth(), 1);
        g.fillRect (area.getX(), area.getBottom() - 1, area.getWidth(), 1);

        g.setColour (juce::Colours::black);
        g.setFont (juce::Font ((float) area.getHeight() * 0.6f).boldened());
        g.drawFittedText (panel.getName(), 4, 0, area.getWidth() - 6, area.getHeight(), juce::Justification::centredLeft, 1);
    }

    void BaseLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                           double progress, const juce::String& textToShow)
    {
        if (progress >= 0.0 && progress < 1.0)
        {
            g.fillAll (editorBackgroundColour);
            drawGlassLozenge (g, 1.0f, 1.0f,
                              (float) juce::jmin ((double) width - 2.0, juce::jmax (0.0, ((double) width - 2.0) * progress)),
                              (float) height - 2.0f, progressColour, 0.5f, 0.0f);
        }
        else
        {
            drawBusySpinner (g, bar.getLocalBounds(), windowBackgroundColour);
        }

        if (textToShow.isNotEmpty())
        {
            g.setColour (textColour);
            g.setFont (font.withHeight ((float) height * 0.6f));
            g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
        }
    }

    bool BaseLookAndFeel::isProgressBarOpaque (juce::ProgressBar&)    { return true; }

    BaseLookAndFeel::ProgressBarStyle BaseLookAndFeel::getDefaultProgressBarStyle (const juce::ProgressBar& bar)
    {
        return bar.getWidth() == bar.getHeight() ? ProgressBarStyle::circular : ProgressBarStyle::linear;
    }

    void BaseLookAndFeel::drawBusySpinner (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour ringColour)
    {
        const int s = juce::jmin (area.getWidth(), area.getHeight());
        const float d = (float) juce::jmax (0, s - 4);
        const juce::Rectangle<float> box ((float) (area.getX() + (area.getWidth() - s) / 2 + 2),
                                          (float) (area.getY() + (area.getHeight() - s) / 2 + 2), d, d);
        const auto c = box.getCentre();
        const float r = d / 2.0f;

        const auto a = (float) ((plat::Clock::get().getMilliseconds() / 10) % 360);
        const float p = a / 360.0f;

        float start = a, end = a + 22.5f;

        if (p >= 0.25f && p < 0.5f)
        {
            end += (4.0f * p - 1.0f) * 315.0f;
        }
        else if (p >= 0.5f)
        {
            end = a + 337.5f;
            start = end - 22.5f - (1.0f - (2.0f * p - 1.0f)) * 315.0f;
        }

        if (end - start < 135.0f)
            end = start + 135.0f;

        const juce::PathStrokeType stroke (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

        if (! ringColour.isTransparent())
        {
            juce::Path ring;
            ring.addCentredArc (c.x, c.y, r, r, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
            g.setColour (ringColour);
            g.strokePath (ring, stroke);
        }

        juce::Path arc;
        arc.addCentredArc (c.x, c.y, r, r, 0.0f, juce::degreesToRadians (start), juce::degreesToRadians (end), true);
        arc.applyTransform (juce::AffineTransform::rotation (p * 2.25f * juce::MathConstants<float>::pi, c.x, c.y));

        g.setColour (progressColour);
        g.strokePath (arc, stroke);
    }

    void BaseLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool isVerticalBar,
                                                           bool isMouseOver, bool isMouseDragging)
    {
        const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1));

        if (isMouseDragging)
        {
            g.setColour (accentColour.darker (0.25f).withAlpha ((juce::uint8) 0x66));
            g.fillRect (r);
            return;
        }

        if (isMouseOver)
        {
            g.setColour (accentColour.withAlpha ((juce::uint8) 0x66));
            g.fillRect (r);
            return;
        }

        g.setColour (windowBackgroundColour);
        g.fillRect (r);

        g.setColour (outlineColour);

        if (isVerticalBar)
        {
            g.fillRect (0, 0, 1, h);
            g.fillRect (w - 1, 0, 1, h);
        }
        else
        {
            g.fillRect (0, 0, w, 1);
            g.fillRect (0, h - 1, w, 1);
        }

        const float d = (float) ((isVerticalBar ? w : h) - 2);

        for (int k = 0; k < 5; ++k)
        {
            const float offset = (float) k * 2.5f * d;

            if (isVerticalBar)
                g.fillEllipse (((float) w - d) / 2.0f, (float) h / 2.0f - 5.0f * d + offset, d, d);
            else
                g.fillEllipse ((float) w / 2.0f - 5.0f * d + offset, ((float) h - d) / 2.0f, d, d);
        }
    }

    //==============================================================================
    // Key-mapping editor, audio device selector, lasso, side panel
    void BaseLookAndFeel::drawKeymapChangeButton (juce::Graphics& g, int width, int height, juce::Button& button,
                                                  const juce::String& keyDescription)
    {
        const auto colour = getComponentColour (button, juce::KeyMappingEditorComponent::textColourId);

        if (keyDescription.isNotEmpty())
        {
            if (button.isEnabled())
            {
                const float alpha = button.isDown() ? 0.4f : (button.isOver() ? 0.2f : 0.1f);
                const auto bounds = button.getLocalBounds().toFloat();

                g.setColour (colour.withAlpha (alpha));
                g.fillRoundedRectangle (bounds, 4.0f);
                g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
            }

            g.setColour (colour);
            g.setFont ((float) height * 0.6f);
            g.drawFittedText (keyDescription, 4, 0, width - 8, height, juce::Justification::centred, 1);
        }
        else
        {
            const auto plus = createPlusSignPath();
            g.setColour (colour.darker (0.1f).withAlpha (button.isDown() ? 0.7f : (button.isOver() ? 0.5f : 0.3f)));
            g.fillPath (plus, plus.getTransformToScaleToFit (2.0f, 2.0f, (float) width - 4.0f, (float) height - 4.0f, true));
        }

        if (button.hasKeyboardFocus (false))
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x66));
            g.drawRect (0, 0, width, height, 1);
        }
    }

    void BaseLookAndFeel::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
    {
        constexpr int numBlocks = 28, firstYellow = 20, firstRed = 24;

        g.setColour (outlineColour);
        g.fillRect (0, 0, width, height);
        g.setColour (windowBackgroundColour);
        g.fillRect (1, 1, width - 2, height - 2);

        const int lit = juce::roundToInt (level * (float) numBlocks);
        const float step = (float) (width - 6) / (float) numBlocks;

        for (int k = 0; k < numBlocks; ++k)
        {
            juce::Colour colour = progressColour.withAlpha ((juce::uint8) 0x1a);

            if (k < lit)
                colour = k < firstYellow ? progressColour
                       : k < firstRed ? juce::Colour (0xffffff00)
                                      : juce::Colour (0xffff0000);

            g.setColour (colour);
            g.fillRect ((float) k * step + 3.0f + step * 0.1f, 3.0f, step * 0.8f, (float) height - 6.0f);
        }
    }

    void BaseLookAndFeel::drawLasso (juce::Graphics& g, juce::Component& lassoComp)
    {
        g.fillAll (accentColour.withAlpha ((juce::uint8) 0x40));
        g.setColour (accentColour.withAlpha ((juce::uint8) 0xbf));
        g.drawRect (0, 0, lassoComp.getWidth(), lassoComp.getHeight(), 1);
    }

    juce::Font BaseLookAndFeel::getSidePanelTitleFont (juce::SidePanel&)    { return font; }

    juce::Justification BaseLookAndFeel::getSidePanelTitleJustification (juce::SidePanel& panel)
    {
        return panel.isPanelOnLeft() ? juce::Justification::centredRight : juce::Justification::centredLeft;
    }

    juce::Path BaseLookAndFeel::getSidePanelDismissButtonShape (juce::SidePanel& panel)
    {
        return getCrossShape ((float) panel.getTitleBarHeight());
    }

    //==============================================================================
    // Drawing helpers
    void BaseLookAndFeel::drawGlassLozenge (juce::Graphics& g, float x, float y, float width, float height,
                                            juce::Colour colour, float outlineThickness, float cornerSize)
    {
        juce::LookAndFeel_V2::drawGlassLozenge (g, x, y, width, height, colour, outlineThickness, cornerSize,
                                                true, true, true, true);
    }

    void BaseLookAndFeel::drawGlassPointer (juce::Graphics& g, float x, float y, float diameter, juce::Colour colour,
                                            float outlineThickness, int direction)
    {
        juce::LookAndFeel_V2::drawGlassPointer (g, x, y, diameter, colour, outlineThickness, direction);
    }

    void BaseLookAndFeel::drawGlassSphere (juce::Graphics& g, float x, float y, float diameter, juce::Colour colour,
                                           float outlineThickness)
    {
        juce::LookAndFeel_V2::drawGlassSphere (g, x, y, diameter, colour, outlineThickness);
    }

    void BaseLookAndFeel::drawSortArrow (juce::Graphics& g, juce::Rectangle<float> area, bool upwards)
    {
        juce::Path arrow;
        arrow.addTriangle (0.0f, 0.0f, 0.5f, upwards ? -0.8f : 0.8f, 1.0f, 0.0f);

        g.setColour (textColour.withAlpha ((juce::uint8) 0x80));
        g.fillPath (arrow, arrow.getTransformToScaleToFit (area, true));
    }

    void BaseLookAndFeel::drawChevron (juce::Graphics& g, juce::Colour colour, bool active, int x, int y, int width, int height)
    {
        const float w = (float) width, h = (float) height, fx = (float) x, fy = (float) y;

        juce::Path p;
        p.startNewSubPath (fx + 0.3f * w, fy + 0.45f * h);
        p.lineTo (fx + 0.5f * w, fy + 0.65f * h);
        p.lineTo (fx + 0.7f * w, fy + 0.45f * h);

        g.setColour (colour.withMultipliedAlpha (active ? 0.55f : 0.1f));
        g.strokePath (p, juce::PathStrokeType (2.0f));
    }

    void BaseLookAndFeel::drawDoubleChevron (juce::Graphics& g, juce::Colour colour, bool active, int x, int y, int width, int height)
    {
        const float w = (float) width, h = (float) height, fx = (float) x, fy = (float) y;

        juce::Path p;
        p.startNewSubPath (fx + 0.3f * w, fy + 0.3f * h);
        p.lineTo (fx + 0.5f * w, fy + 0.5f * h);
        p.lineTo (fx + 0.7f * w, fy + 0.3f * h);
        p.startNewSubPath (fx + 0.3f * w, fy + 0.55f * h);
        p.lineTo (fx + 0.5f * w, fy + 0.75f * h);
        p.lineTo (fx + 0.7f * w, fy + 0.55f * h);

        g.setColour (colour.withMultipliedAlpha (active ? 0.55f : 0.1f));
        g.strokePath (p, juce::PathStrokeType (2.0f));
    }

    void BaseLookAndFeel::fillBorder (juce::Graphics& g, int width, int height, juce::BorderSize<int> border)
    {
        if (border.getRight() > 0)   g.fillRect (width - border.getRight(), 0, border.getRight(), height);
        if (border.getLeft() > 0)    g.fillRect (0, 0, border.getLeft(), height);
        if (border.getBottom() > 0)  g.fillRect (0, height - border.getBottom(), width, border.getBottom());
        if (border.getTop() > 0)     g.fillRect (0, 0, width, border.getTop());
    }

    void BaseLookAndFeel::fillButtonFace (juce::Graphics& g, juce::Colour colour, int width, int height, bool gradient)
    {
        if (gradient)
            g.setGradientFill (juce::ColourGradient::vertical (colour.brighter (gradientAmount), 0.0f, colour, (float) height));
        else
            g.setColour (colour);

        g.fillRect (0, 0, width, height);
    }

    void BaseLookAndFeel::fillButtonBackground (juce::Graphics& g, int x, int y, int width, int height, bool down, bool over)
    {
        if (down)
            g.setColour (buttonDownColour);
        else if (over)
            g.setColour (buttonOverColour);
        else
            return;

        g.fillRect (x, y, width, height);
    }

    void BaseLookAndFeel::fillPanelBackground (juce::Graphics& g, juce::Rectangle<int> area, bool horizontal, bool gradient,
                                               int colourIndex)
    {
        juce::Colour base;

        switch (colourIndex)
        {
            case 0:  base = toolbarColour; break;
            case 1:  base = windowBackgroundColour; break;
            case 2:  base = editorPanelColour; break;
            case 3:  base = progressColour; break;
            case 4:  base = warningColour; break;
            case 5:  base = shadowColour; break;
            case 7:  base = buttonColour; break;
            case 8:  base = buttonOutlineColour; break;
            case 9:  base = buttonOverColour; break;
            case 10: base = buttonDownColour; break;
            case 11: base = purpleColour; break;
            case 12: base = tealColour; break;
            default: jassertfalse; return;
        }

        if (! gradient)
        {
            g.setColour (base);
            g.fillRect (area);
            return;
        }

        const auto end = horizontal ? juce::Point<float> ((float) area.getWidth() - 1.0f, 0.0f)
                                    : juce::Point<float> (0.0f, (float) area.getHeight() - 1.0f);
        const bool themeGradient = isDarkTheme() || usesThemePanelGradient();

        const auto from = themeGradient ? buttonColour.brighter (0.05f) : base;
        const auto to = themeGradient ? toolbarColour.darker (0.4f) : base.darker (0.2f);

        g.setGradientFill (juce::ColourGradient (from, 0.0f, 0.0f, to, end.x, end.y, false));
        g.fillRect (area);
    }

    void BaseLookAndFeel::drawEdgeShadow (juce::Graphics& g, int x, int y, int width, bool below, float scale)
    {
        const int s = getShadowDepth (scale);
        const float edge = (float) y;

        g.setGradientFill (createShadowGradient ({ 0.0f, edge }, { 0.0f, below ? edge + (float) s : edge - (float) s }));
        g.fillRect (x, below ? y : y - s, width, s);
    }

    void BaseLookAndFeel::drawSideShadow (juce::Graphics& g, int x, int y, int height, bool right, float scale)
    {
        const int s = getShadowDepth (scale);
        const float edge = (float) x;

        g.setGradientFill (createShadowGradient ({ edge, 0.0f }, { right ? edge + (float) s : edge - (float) s, 0.0f }));
        g.fillRect (right ? x : x - s, y, s, height);
    }

    int BaseLookAndFeel::getShadowDepth (float scale) const
    {
        return juce::roundToInt ((isDarkTheme() ? 20.0f : 15.0f) * scale);
    }

    juce::ColourGradient BaseLookAndFeel::createShadowGradient (juce::Point<float> edge, juce::Point<float> far) const
    {
        const bool dark = isDarkTheme();
        const float a0 = dark ? 0.82f : 0.25f, a1 = dark ? 0.2f : 0.07f, a2 = dark ? 0.05f : 0.02f;

        juce::ColourGradient gradient (juce::Colours::black.withAlpha (a0), edge, juce::Colours::transparentBlack, far, false);
        gradient.addColour (0.4, juce::Colours::black.withAlpha (a1));
        gradient.addColour (0.6, juce::Colours::black.withAlpha (a2));
        return gradient;
    }

    void BaseLookAndFeel::drawLevelBar (juce::Graphics& g, int x, int y, int width, int height, double level,
                                        bool peak, bool frame)
    {
        const double v = level < 0.005 ? 0.0 : juce::jlimit (0.0, 1.0, std::exp (std::log (level) / 1.2));

        if (frame)
        {
            g.setColour (outlineColour);
            g.fillRect (x, y, width, height);
        }

        if (width < 3 || height < 3)
            return;

        if (frame)
        {
            g.setColour (windowBackgroundColour);
            g.fillRect (x + 1, y + 1, width - 2, height - 2);
        }

        const bool horizontal = width > height;

        if (v > 0.0)
        {
            g.setColour (progressColour);

            if (horizontal)
            {
                g.fillRect ((float) x + 1.0f, (float) y + 1.0f, (float) ((width - 2) * v), (float) height - 2.0f);
            }
            else
            {
                const auto barH = (float) ((height - 2) * v);
                g.fillRect ((float) x + 1.0f, (float) (y + height) - barH, (float) width - 2.0f, barH);
            }
        }

        if (peak)
        {
            g.setColour (juce::Colour (0xffff0000));

            if (horizontal)
                g.fillRect (x + width - 4, y + 1, 3, height - 2);
            else
                g.fillRect (x + 1, y + 1, width - 2, 3);
        }
    }

    void BaseLookAndFeel::drawOnOffSwitch (juce::Graphics& g, juce::Button& button, bool over, bool down)
    {
        const bool on = button.getToggleState();
        const bool enabled = button.isEnabled();
        const float saturation = button.hasKeyboardFocus (true) ? 1.3f : 0.9f;
        const float alpha = enabled ? 0.9f : 0.5f;

        auto track = (on ? accentColour : windowBackgroundColour).withMultipliedSaturation (saturation)
                                                                .withMultipliedAlpha (alpha);
        if (down)       track = track.contrasting (0.2f);
        else if (over)  track = track.contrasting (0.1f);

        const auto knob = toolbarColour.withMultipliedSaturation (saturation).withMultipliedAlpha (alpha);

        const float W = (float) button.getWidth(), H = (float) button.getHeight();
        const float C = juce::jmin (H, font.getHeight() * 1.2f);
        const float D = (H - C) * (1.0f - 1.0f / 6.25f);
        const float E = D / 2.75f;

        if (D <= 0.0f || E <= 0.0f)
            return;

        const float G = juce::jmin (juce::jmin (D, E) * 0.45f, 15.0f);
        const juce::Rectangle<float> trackRect ((W - E) / 2.0f, (H - C - D) / 2.0f, E, D);
        const auto knobRect = on ? trackRect.withHeight (E) : trackRect.withTrimmedTop (D - E);

        drawSwitchShape (g, trackRect, knobRect, G, on, track, windowBackgroundColour, knob);

        g.setColour (textColour);
        g.setFont (font);

        if (! enabled)
            g.setOpacity (0.5f);

        const auto caption = juce::Rectangle<float> (0.0f, H - C, W, C).toNearestInt();
        g.drawFittedText (on ? "On" : "Off", caption, juce::Justification::centred, 1);
    }

    void BaseLookAndFeel::drawSwitchButton (juce::Graphics& g, juce::Button& button, bool over, bool down,
                                            bool textLeft, bool alertStyle)
    {
        const bool on = button.getToggleState();
        const bool enabled = button.isEnabled();
        const float saturation = button.hasKeyboardFocus (true) ? 1.3f : 0.9f;

        auto track = (on ? (alertStyle ? juce::Colour (0xff87090c) : accentColour) : windowBackgroundColour)
                        .withMultipliedSaturation (saturation)
                        .withMultipliedAlpha (enabled ? 0.9f : 0.5f);
        if (down)       track = track.contrasting (0.2f);
        else if (over)  track = track.contrasting (0.1f);

        const auto knob = toolbarColour.withMultipliedSaturation (saturation)
                                       .withMultipliedAlpha (! enabled ? 0.5f : (alertStyle ? 1.0f : 0.9f));

        const float W = (float) button.getWidth(), H = (float) button.getHeight();
        const float D = juce::jmax (0.0f, H / 2.0f);
        const float E = 3.0f * D;

        if (D <= 0.0f || E <= 0.0f)
            return;

        const float G = juce::jmin (juce::jmin (D, E) * 0.45f, 15.0f);
        const juce::Rectangle<float> trackRect (W - G - E, (H - D) / 2.0f, E, D);
        const auto knobRect = on ? trackRect.withTrimmedLeft (E - D) : trackRect.withWidth (D);

        drawSwitchShape (g, trackRect, knobRect, G, on, track,
                         isDarkTheme() ? buttonColour.brighter (0.15f) : windowBackgroundColour, knob);

        if (button.getButtonText().isEmpty())
            return;

        int textW = (int) trackRect.getX() - 4;

        if (! textLeft)
            textW -= juce::jmin (4, textW);

        g.setColour (textColour);
        g.setFont (font);

        if (! enabled)
            g.setOpacity (0.5f);

        g.drawFittedText (button.getButtonText(), 4, 0, textW, button.getHeight(),
                          textLeft ? juce::Justification::centredLeft : juce::Justification::centredRight, 2);
    }

    void BaseLookAndFeel::drawSwitchShape (juce::Graphics& g, juce::Rectangle<float> trackRect,
                                           juce::Rectangle<float> knobRect, float cornerSize, bool on,
                                           juce::Colour track, juce::Colour offTrack, juce::Colour knob)
    {
        const float outlineThickness = cornerSize * 0.1f;

        if (on)
        {
            g.setGradientFill (juce::ColourGradient::vertical (track.brighter (2.0f * gradientAmount), 0.0f,
                                                               track, trackRect.getHeight()));
            g.fillRoundedRectangle (trackRect, cornerSize);
        }
        else
        {
            g.setColour (offTrack);
            g.fillRoundedRectangle (trackRect, cornerSize);
            g.setColour (outlineColour);
            g.drawRoundedRectangle (trackRect, cornerSize, outlineThickness);
        }

        g.setColour (knob);
        g.fillRoundedRectangle (knobRect, cornerSize);
        g.setColour (outlineColour);
        g.drawRoundedRectangle (knobRect, cornerSize, outlineThickness);
    }

    void BaseLookAndFeel::drawComboBoxBody (juce::Graphics& g, int width, int height, bool isButtonDown, bool over,
                                            int arrowX, int arrowY, int arrowW, int arrowH, juce::ComboBox& box)
    {
        const bool enabled = box.isEnabled();

        juce::Colour background;

        if (! enabled)                                  background = buttonColour.withMultipliedAlpha (0.5f);
        else if (isButtonDown)                          background = buttonDownColour;
        else if (over && ! box.isPopupActive())         background = buttonOverColour;
        else                                            background = buttonColour;

        if (box.isTextEditable())
            background = editorBackgroundColour;

        const auto outline = box.hasKeyboardFocus (false)
                                ? accentColour.withAlpha ((juce::uint8) 0x80)
                                : buttonOutlineColour.withAlpha ((juce::uint8) juce::roundToInt ((enabled ? 0.8f : 0.2f) * 255.0f));

        g.setColour (background);
        g.fillRect (0, 0, width, height);
        g.setColour (outline);
        g.drawRect (0, 0, width, height, 1);

        drawChevron (g, textColour, enabled, arrowX, arrowY, arrowW, arrowH);
    }

    juce::TextLayout BaseLookAndFeel::layoutTooltipText (const juce::String& text, const juce::Font& f, juce::Colour colour) const
    {
        constexpr float maxTooltipWidth = 400.0f;

        juce::AttributedString s;
        s.setJustification (juce::Justification::centred);
        s.setWordWrap (juce::AttributedString::byWord);
        s.append (text, f, colour);

        juce::TextLayout layout;
        layout.createLayoutWithBalancedLineLengths (s, maxTooltipWidth);
        return layout;
    }

    std::unique_ptr<juce::Drawable> BaseLookAndFeel::createDrawableFromSvgText (const juce::String& svgText)
    {
        if (auto xml = juce::parseXML (svgText))
            return juce::Drawable::createFromSVG (*xml);

        return nullptr;
    }

    //==============================================================================
    BaseLookAndFeel::SliderLabelComp::SliderLabelComp() : AppLabel (juce::String(), juce::String()) {}

    juce::MouseCursor BaseLookAndFeel::SliderLabelComp::getMouseCursor()
    {
        return juce::MouseCursor::IBeamCursor;
    }

    void BaseLookAndFeel::SliderLabelComp::paint (juce::Graphics& g)
    {
        auto& lf = getAppLookAndFeel();
        const bool enabled = isEnabled();

        if (isBeingEdited())
        {
            if (enabled)
            {
                g.setColour (lf.outlineColour);
                g.drawRect (getLocalBounds(), 1);
            }

            return;
        }

        g.setColour (lf.outlineColour);
        g.drawRect (getLocalBounds(), 1);

        g.setColour (lf.textColour.withMultipliedAlpha (enabled ? 1.0f : 0.5f));
        drawLabelText (g, *this, lf.font);
    }

    //==============================================================================
    BaseLookAndFeel::DocumentWindowButton::DocumentWindowButton (const juce::String& name, juce::Colour buttonColour,
                                                                 const juce::Path& normal, const juce::Path& toggled)
        : juce::Button (name), colour (buttonColour), normalShape (normal), toggledShape (toggled)
    {
        setTooltip (name);
    }

    void BaseLookAndFeel::DocumentWindowButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
    {
        const auto& lf = getAppLookAndFeel();

        juce::Colour c;

        if (! isEnabled())                  c = lf.textColour.withAlpha ((juce::uint8) 153);
        else if (! isMouseOverButton)       c = lf.textColour.withAlpha ((juce::uint8) 128);
        else if (isButtonDown)              c = colour.brighter (0.4f);
        else                                c = colour.withAlpha ((juce::uint8) 191);

        const float s = (float) juce::jmin (getWidth() / 2, getHeight() / 2) * (isButtonDown ? 0.6f : 0.65f);
        const auto& shape = getToggleState() ? toggledShape : normalShape;

        if (g.getClipBounds().isEmpty() || shape.isEmpty())
            return;

        const float side = 1.5f * s;
        const auto centre = getLocalBounds().toFloat().getCentre();
        const juce::Rectangle<float> square (centre.x - side / 2.0f, centre.y - side / 2.0f, side, side);

        g.setColour (c);
        g.fillPath (shape, shape.getTransformToScaleToFit (square, true));
    }

    //==============================================================================
    BaseLookAndFeel& getAppLookAndFeel()
    {
        // Until the application installs its theme, the light theme stands in, so that widgets made
        // early still find the members they read.
        struct StandIn : public StandardLookAndFeel, private juce::DeletedAtShutdown
        {
            StandIn() { updateMenuColours(); }
        };

        auto& desktop = juce::Desktop::getInstance();

        if (auto* lf = dynamic_cast<BaseLookAndFeel*> (&desktop.getDefaultLookAndFeel()))
            return *lf;

        auto* standIn = new StandIn();
        desktop.setDefaultLookAndFeel (standIn);
        juce::Typeface::clearTypefaceCache();
        return *standIn;
    }

    int uiScaleX (float factor)
    {
        return juce::roundToInt (factor * (float) getAppLookAndFeel().lineHeight);
    }

    int uiScaleY (float factor)
    {
        return juce::roundToInt (factor * (float) getAppLookAndFeel().charWidth);
    }
}
