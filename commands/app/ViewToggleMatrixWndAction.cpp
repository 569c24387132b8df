#include "commands/app/ViewToggleMatrixWndAction.h"

namespace pvl
{
    ViewToggleMatrixWndAction::ViewToggleMatrixWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Measure matrix", "action.view.toggle-matrix-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
