#include "commands/app/ViewToggleTrackWndAction.h"

namespace pvl
{
    ViewToggleTrackWndAction::ViewToggleTrackWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Tracks", "action.view.toggle-tracks-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
