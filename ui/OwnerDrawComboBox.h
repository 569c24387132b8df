#pragma once

#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"

namespace cmn
{
    /** A combo box whose entries are painted by the subclass instead of shown as text; it keeps the
        ids, the selection and the notifications of an ordinary combo box.
    */
    class OwnerDrawComboBox : public AppComboBox
    {
    public:
        OwnerDrawComboBox() = default;

        /** Paints the entry with the id into the area, which starts at (0, 0) of the component painted. */
        virtual void drawComboItem (juce::Graphics&, int itemId, juce::Rectangle<int> area,
                                    bool highlighted, bool enabled, bool selected) = 0;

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
