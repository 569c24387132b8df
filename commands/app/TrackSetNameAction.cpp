#include "commands/app/TrackSetNameAction.h"

namespace pvl
{
    TrackSetNameAction::TrackSetNameAction (SongDoc* doc)
        : TrackBaseAction (doc, "change.track.name", "change.track.name", actionId, actionFlags, juce::KeyPress())
    {
    }
}
