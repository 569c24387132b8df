#include "commands/app/ViewToggleTablatureWindowAction.h"

namespace pvl
{
    ViewToggleTablatureWindowAction::ViewToggleTablatureWindowAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Score", "action.view.toggle-score-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
