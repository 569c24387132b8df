#pragma once

#include "ui/HoverListBoxModel.h"

namespace cmn
{
    /** The application's list box: opaque, repainted when it gains or loses the keyboard focus, and
        able to refuse drags of rows started by touch or pen. It tracks the row under the mouse for
        models that paint a hover look (HoverListBoxModel).
    */
    class AppListBox : public juce::ListBox
    {
    public:
        AppListBox();

        /** When false, a drag started by touch or pen input does not start a drag-and-drop of rows. */
        bool touchDrag = true;

        /** The row under the mouse, or -1. */
        int getHoverRow() const noexcept                        { return hoverTracker.getHoverRow(); }

        void focusGained (juce::Component::FocusChangeType) override;
        void focusLost (juce::Component::FocusChangeType) override;

        /** Starts a drag-and-drop of the rows with their snapshot when a drag container is among the
            parents; nothing for touch or pen input while touchDrag is false. */
        void startDragAndDrop (const juce::MouseEvent&, const juce::SparseSet<int>& rowsToDrag,
                               const juce::var& dragDescription, bool allowDraggingToOtherWindows);

    private:
        RowHoverTracker hoverTracker { *this };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppListBox)
    };

    /** Makes the row the only selected row when it is one of the list's rows, otherwise clears the
        selection; the list does not scroll. */
    void selectListRow (juce::ListBox&, int row, juce::NotificationType);
}
