#include "commands/app/ViewToggleMixerWndAction.h"

namespace pvl
{
    ViewToggleMixerWndAction::ViewToggleMixerWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Mixer", "action.view.toggle-mixer-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }
}
