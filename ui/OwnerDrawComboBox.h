#pragma once

#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"

namespace cmn
{
    /** A combo box whose entries are painted by the subclass, in the closed box and in the drop-down
        list alike; it keeps the ids, the selection and the notifications of an ordinary combo box.
        The drop-down is one flat column (entries of sub-menus included) of entries as large as the
        closed box. Disabled entries look disabled and cannot be chosen.
    */
    class OwnerDrawComboBox : public AppComboBox
    {
    public:
        OwnerDrawComboBox() = default;

        /** Paints the entry with the id into the area, which starts at (0, 0) of the component painted. */
        virtual void drawComboItem (juce::Graphics&, int itemId, juce::Rectangle<int> area,
                                    bool highlighted, bool enabled, bool selected) = 0;

        /** The menu the drop-down shows, built from the box's entries. */
        juce::PopupMenu createDropDownMenu();

        void showPopup() override;

        //==============================================================================
        /** One entry of the drop-down list, painted by the box. */
        class ComboMenuItem : public juce::PopupMenu::CustomComponent
        {
        public:
            ComboMenuItem (OwnerDrawComboBox& owner, int itemId, bool itemEnabled, bool selected);

            void paint (juce::Graphics&) override;
            void getIdealSize (int& idealWidth, int& idealHeight) override;

            int getItemId() const noexcept                  { return itemId; }
            bool isItemEnabled() const noexcept             { return itemEnabled; }
            bool isSelected() const noexcept                { return selected; }

        private:
            OwnerDrawComboBox& owner;
            int itemId;
            bool itemEnabled, selected;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboMenuItem)
        };

        //==============================================================================
        /** The box's text box: it paints the selected entry through drawComboItem. */
        class ComboLabel : public AppLabel
        {
        public:
            /** A label with empty name and text that belongs to the box given. */
            explicit ComboLabel (OwnerDrawComboBox& owner);

            /** The combo box the label belongs to. */
            OwnerDrawComboBox& getComboBox() const noexcept     { return comboBox; }

            void paint (juce::Graphics&) override;

        private:
            OwnerDrawComboBox& comboBox;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboLabel)
        };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OwnerDrawComboBox)
    };
}
