#include "commands/app/TrackToggleLockAction.h"

namespace pvl
{
    TrackToggleLockAction::TrackToggleLockAction (SongDoc* doc)
        : TrackBaseAction (doc, "hdr.track.toggle.lock", "hdr.track.toggle.lock", actionId, actionFlags, juce::KeyPress())
    {
    }
}
