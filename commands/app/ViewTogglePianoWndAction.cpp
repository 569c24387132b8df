#include "commands/app/ViewTogglePianoWndAction.h"

namespace pvl
{
    ViewTogglePianoWndAction::ViewTogglePianoWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Piano", "action.view.toggle-piano-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
