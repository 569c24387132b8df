#include "commands/app/TrackToggleSoloAction.h"

namespace pvl
{
    TrackToggleSoloAction::TrackToggleSoloAction (SongDoc* doc)
        : TrackBaseAction (doc, "hdr.track.toggle.solo", "hdr.track.toggle.solo", actionId, actionFlags, juce::KeyPress())
    {
    }
}
