#include "commands/app/MetrTrackToggleMuteAction.h"

namespace pvl
{
    MetrTrackToggleMuteAction::MetrTrackToggleMuteAction (SongDoc* doc)
        : TrackToggleMuteAction (doc, "Metronome", "Activate the metronome sound during playback", actionId, actionFlags, juce::KeyPress())
    {
    }
}
