#include "commands/app/TrackSetColourAction.h"

namespace pvl
{
    TrackSetColourAction::TrackSetColourAction (SongDoc* doc)
        : TrackBaseAction (doc, "change.track.colour", "change.track.colour", actionId, actionFlags, juce::KeyPress())
    {
    }
}
