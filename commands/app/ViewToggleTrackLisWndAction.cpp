#include "commands/app/ViewToggleTrackLisWndAction.h"

namespace pvl
{
    ViewToggleTrackLisWndAction::ViewToggleTrackLisWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Track list", "action.view.toggle-track-list-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
