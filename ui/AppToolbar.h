#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    class AppComboBox;
    class AppLabel;
    class LinearVolumeSlider;
    class SvgDrawableButton;
    class SwitchButton;

    /** The application's toolbar: a row (or column) of items sized from the look-and-feel's line
        unit. Spacers stretch and shrink to share the room; items that do not fit are hidden from
        the end and offered in the menu of an overflow button. Items the owner hides show neither
        on the toolbar nor in that menu. The toolbar owns its items.
    */
    class AppToolbar : public juce::Component,
                       public juce::Button::Listener
    {
    public:
        /** A separator, a gap or a flexible space between items. */
        class Spacer : public juce::Component
        {
        public:
            /** proportion: the length as a share of the toolbar's thickness, 0 or less for a flexible
                space; withBar: a separator bar is shown and the length stays fixed. */
            Spacer (float proportion, bool withBar);

            void paint (juce::Graphics&) override;

            float proportion;
            bool bar;
            int minimumLength = 4;
            bool vertical = false;

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Spacer)
        };

        /** A parent that can switch off the overflow button of the toolbars inside it; the nearest
            one among a toolbar's parents is asked. */
        class OverflowHost
        {
        public:
            virtual ~OverflowHost() = default;
            virtual bool isOverflowButtonSwitchedOff() const = 0;
        };

        class MissingItemsComponent;

        /** sizeFactor scales the initial square size; 1 for nearly every toolbar. */
        explicit AppToolbar (float sizeFactor = 1.0f);
        ~AppToolbar() override;

        juce::Component* addItem (juce::Component* item, const juce::String& tooltip);
        juce::Component* addOptionalItem (juce::Component* item, int width, const juce::String& tooltip);
        SvgDrawableButton* addSvgButton (const juce::String& tooltip, int resourceId, float imageMarginProportion);
        SvgDrawableButton* addToggleSvgButton (const juce::String& tooltip, int resourceId);
        SvgDrawableButton* addBlankButton();
        juce::TextButton* addTextButton (const juce::String& tooltip, const juce::String& text);
        SwitchButton* addSwitchButton (const juce::String& tooltip, const juce::String& text);
        AppComboBox* addComboBox (const juce::String& tooltip, int widthInLetters, const juce::StringArray& texts);
        AppLabel* addLabel (const juce::String& text, int widthInLetters);
        LinearVolumeSlider* addVolumeSlider (const juce::String& tooltip);
        juce::Component* addSquareItem (juce::Component* item);
        void addSeparator();
        void addGap();
        void addFlexibleSpace();

        /** Hides an item for good (until shown again); a spacer only loses or regains its bar. */
        void setItemHidden (juce::Component* item, bool hidden);
        bool isItemHidden (juce::Component* item) const;

        /** The width of a vertical toolbar, the height of a horizontal one. */
        int getThickness() const noexcept               { return isVertical ? getWidth() : getHeight(); }

        /** The height of an item: 1.7 line units. */
        static int getItemHeight();

        /** The overflow button (shown while items do not fit). */
        juce::Button& getOverflowButton() const noexcept { return *overflowButton; }

        int getNumItems() const noexcept                { return items.size(); }
        juce::Component* getItem (int index) const noexcept { return items[index]; }

        /** Opens the overflow menu, as a click on the overflow button does. */
        void showOverflowMenu();

        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;
        void buttonClicked (juce::Button*) override;

        bool isVertical = false;
        juce::uint8 backgroundColourIndex = 0;
        bool gradientBackground = false;
        juce::BorderSize<int> border;

    private:
        std::unique_ptr<juce::Button> overflowButton;
        juce::SortedSet<juce::Component*> hiddenItems;
        juce::OwnedArray<juce::Component> items;
        juce::Array<Spacer*> spacers;       // parallel to items: the spacer, or null for another item

        JUCE_DECLARE_WEAK_REFERENCEABLE (AppToolbar)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppToolbar)
    };

    //==============================================================================
    /** The body of the overflow menu: the items that did not fit, lent by the toolbar while the
        menu is open and given back when it closes. */
    class AppToolbar::MissingItemsComponent : public juce::PopupMenu::CustomComponent
    {
    public:
        MissingItemsComponent (AppToolbar&, int rowHeight);
        ~MissingItemsComponent() override;

        /** The widest a row of items may get before it wraps. */
        static constexpr int maxRowWidth = 400;

        void getIdealSize (int& idealWidth, int& idealHeight) override;
        void resized() override;

        /** The indices of the items held, in the toolbar's item list. */
        const juce::Array<int>& getItemIndices() const noexcept { return indices; }

    private:
        juce::Rectangle<int> layOut (bool apply);

        juce::WeakReference<AppToolbar> toolbar;
        int rowHeight;
        juce::Array<int> indices;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MissingItemsComponent)
    };
}
