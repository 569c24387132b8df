#include "commands/app/TrackToggleCollapseAction.h"

namespace pvl
{
    TrackToggleCollapseAction::TrackToggleCollapseAction (SongDoc* doc)
        : TrackBaseAction (doc, "hdr.track.expand", "hdr.track.expand", actionId, actionFlags, juce::KeyPress())
    {
    }
}
