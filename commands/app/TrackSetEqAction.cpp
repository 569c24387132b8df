#include "commands/app/TrackSetEqAction.h"

namespace pvl
{
    TrackSetEqAction::TrackSetEqAction (SongDoc* doc)
        : TrackBaseAction (doc, "change.track.eq", "Track Equalizer", actionId, actionFlags, juce::KeyPress())
    {
    }
}
