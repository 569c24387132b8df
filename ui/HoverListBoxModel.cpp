#include "ui/HoverListBoxModel.h"

namespace cmn
{
    RowHoverTracker::RowHoverTracker (juce::ListBox& l) : list (l)
    {
        list.addMouseListener (this, true);
    }

    RowHoverTracker::~RowHoverTracker()
    {
        list.removeMouseListener (this);
    }

    void RowHoverTracker::mouseEnter (const juce::MouseEvent& e)   { update (e, false); }
    void RowHoverTracker::mouseMove (const juce::MouseEvent& e)    { update (e, false); }
    void RowHoverTracker::mouseDrag (const juce::MouseEvent& e)    { update (e, false); }
    void RowHoverTracker::mouseExit (const juce::MouseEvent& e)    { update (e, true); }

    void RowHoverTracker::update (const juce::MouseEvent& e, bool leaving)
    {
        const auto pos = e.getEventRelativeTo (&list).getPosition();

        // Leaving one row component for the next sends an exit with the new position: only a
        // position outside the list ends the hover.
        if (leaving && ! list.getLocalBounds().contains (pos))
        {
            setRow (-1);
            return;
        }

        const auto* viewport = list.getViewport();
        const bool inRows = viewport != nullptr
                             && viewport->getBounds().contains (pos)
                             && pos.x < viewport->getX() + viewport->getMaximumVisibleWidth();
        setRow (inRows ? list.getRowContainingPosition (pos.x, pos.y) : -1);
    }

    void RowHoverTracker::setRow (int row)
    {
        if (row == hoverRow)
            return;

        const int previous = hoverRow;
        hoverRow = row;

        if (auto* model = dynamic_cast<HoverListBoxModel*> (list.getModel()))
            model->setHoverRow (row);

        for (const int r : { previous, row })
            if (r >= 0)
                list.repaintRow (r);
    }
}
