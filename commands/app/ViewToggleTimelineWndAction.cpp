#include "commands/app/ViewToggleTimelineWndAction.h"

namespace pvl
{
    ViewToggleTimelineWndAction::ViewToggleTimelineWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Timeline", "action.view.toggle-timeline-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
