#include "commands/app/ViewToggleBeatWndAction.h"

namespace pvl
{
    ViewToggleBeatWndAction::ViewToggleBeatWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Beat", "action.view.toggle-beat-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
