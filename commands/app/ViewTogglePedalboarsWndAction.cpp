#include "commands/app/ViewTogglePedalboarsWndAction.h"

namespace pvl
{
    ViewTogglePedalboarsWndAction::ViewTogglePedalboarsWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Plugin Host", "action.view.toggle-plugin-host-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
