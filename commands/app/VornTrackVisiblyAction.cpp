#include "commands/app/VornTrackVisiblyAction.h"

namespace pvl
{
    VornTrackVisiblyAction::VornTrackVisiblyAction (SongDoc* doc)
        : TrackToggleVisibleAction (doc, "Show play-along track", "Show/hide play-along track", actionId, actionFlags, juce::KeyPress())
    {
    }
}
