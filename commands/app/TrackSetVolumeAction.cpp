#include "commands/app/TrackSetVolumeAction.h"

namespace pvl
{
    TrackSetVolumeAction::TrackSetVolumeAction (SongDoc* doc)
        : TrackBaseAction (doc, "change.track.volume", "change.track.volume", actionId, actionFlags, juce::KeyPress())
    {
    }
}
