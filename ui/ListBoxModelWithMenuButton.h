#pragma once

#include "ui/ContextMenuButton.h"
#include "ui/HoverListBoxModel.h"

namespace cmn
{
    /** A list-box model whose rows carry a small menu button at their right end, shown on the
        selected row only; a click on it asks the model to open the row's menu.
    */
    class ListBoxModelWithMenuButton : public HoverListBoxModel
    {
    public:
        ListBoxModelWithMenuButton() = default;

        /** Where a row's menu button goes: the square at the right end, reduced by 2 on every side. */
        virtual juce::Rectangle<int> getMenuButtonBounds (juce::Rectangle<int> rowArea);

        /** Opens the row's menu, placed at the row component. */
        virtual void rowMenuButtonClicked (int row, juce::Component::SafePointer<juce::Component> rowComponent) = 0;

        juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;

        //==============================================================================
        /** The component over a row: it holds the menu button and leaves other clicks to the list. */
        class ListBoxRowComponent : public juce::Component,
                                    public juce::Button::Listener
        {
        public:
            ListBoxRowComponent (ListBoxModelWithMenuButton& model, int row);
            ~ListBoxRowComponent() override;

            int getRow() const noexcept                             { return row; }
            void setRow (int newRow) noexcept                       { row = newRow; }
            ContextMenuButton& getMenuButton() noexcept             { return menuButton; }

            void resized() override;
            void buttonClicked (juce::Button*) override;

        private:
            ListBoxModelWithMenuButton& model;
            int row;
            ContextMenuButton menuButton;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListBoxRowComponent)
        };
    };
}
