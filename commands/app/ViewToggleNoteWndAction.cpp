#include "commands/app/ViewToggleNoteWndAction.h"

namespace pvl
{
    ViewToggleNoteWndAction::ViewToggleNoteWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Note", "action.view.toggle-note-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
