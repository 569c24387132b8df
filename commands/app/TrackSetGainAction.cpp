#include "commands/app/TrackSetGainAction.h"

namespace pvl
{
    TrackSetGainAction::TrackSetGainAction (SongDoc* doc)
        : TrackBaseAction (doc, "change.track.gain", "change.track.gain", actionId, actionFlags, juce::KeyPress())
    {
    }
}
