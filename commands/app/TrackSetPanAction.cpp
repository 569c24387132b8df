#include "commands/app/TrackSetPanAction.h"

namespace pvl
{
    TrackSetPanAction::TrackSetPanAction (SongDoc* doc)
        : TrackBaseAction (doc, "change.track.pan", "change.track.pan", actionId, actionFlags, juce::KeyPress())
    {
    }
}
