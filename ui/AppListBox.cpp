#include "ui/AppListBox.h"

namespace cmn
{
    AppListBox::AppListBox() : juce::ListBox (juce::String(), nullptr)
    {
        setOpaque (true);
    }

    void AppListBox::focusGained (juce::Component::FocusChangeType)  { repaint(); }
    void AppListBox::focusLost (juce::Component::FocusChangeType)    { repaint(); }

    void AppListBox::startDragAndDrop (const juce::MouseEvent& e, const juce::SparseSet<int>& rowsToDrag,
                                       const juce::var& dragDescription, bool allowDraggingToOtherWindows)
    {
        if ((e.source.isTouch() || e.source.isPen()) && ! touchDrag)
            return;

        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

        if (container == nullptr)
            return;

        int x = 0, y = 0;
        const auto image = createSnapshotOfRows (rowsToDrag, x, y);
        const auto pos = e.getEventRelativeTo (this).getPosition();

        const juce::Point<int> offset (x - pos.x, y - pos.y);
        container->startDragging (dragDescription, this, image, allowDraggingToOtherWindows, &offset, &e.source);
    }

    void selectListRow (juce::ListBox& list, int row, juce::NotificationType notification)
    {
        auto* model = list.getModel();
        const int rows = model != nullptr ? model->getNumRows() : 0;

        juce::SparseSet<int> selection;

        if (juce::isPositiveAndBelow (row, rows))
            selection.addRange ({ row, row + 1 });

        list.setSelectedRows (selection, notification);
    }
}
