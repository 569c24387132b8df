#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A list-box model whose rows are painted knowing whether the mouse is over them. The list
        tells the model the row under the mouse through a RowHoverTracker (the kit's list boxes
        have one); the model's row painting then receives the flag as its last argument.
    */
    class HoverListBoxModel : public juce::ListBoxModel
    {
    public:
        /** Paints a row; rowIsUnderMouse is true for the row under the mouse. */
        virtual void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height,
                                       bool rowIsSelected, bool rowIsUnderMouse) = 0;

        void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) final
        {
            paintListBoxItem (rowNumber, g, width, height, rowIsSelected, rowNumber >= 0 && rowNumber == hoverRow);
        }

        /** The row under the mouse, or -1. */
        int getHoverRow() const noexcept                 { return hoverRow; }
        void setHoverRow (int row) noexcept              { hoverRow = row; }

    private:
        int hoverRow = -1;
    };

    //==============================================================================
    /** Watches the mouse over a list box and its rows (row components and their children too),
        keeps the row under the mouse, tells a HoverListBoxModel and repaints the rows that change.
    */
    class RowHoverTracker : private juce::MouseListener
    {
    public:
        explicit RowHoverTracker (juce::ListBox&);
        ~RowHoverTracker() override;

        /** The row under the mouse, or -1. */
        int getHoverRow() const noexcept                 { return hoverRow; }

    private:
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;

        void update (const juce::MouseEvent&, bool leaving);
        void setRow (int row);

        juce::ListBox& list;
        int hoverRow = -1;

        JUCE_DECLARE_NON_COPYABLE (RowHoverTracker)
    };
}
