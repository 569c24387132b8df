#include "commands/app/ViewToggleBarWndAction.h"

namespace pvl
{
    ViewToggleBarWndAction::ViewToggleBarWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Measure", "action.view.toggle-bar-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
