#include "commands/app/AudioTrackVisiblyAction.h"

namespace pvl
{
    AudioTrackVisiblyAction::AudioTrackVisiblyAction (SongDoc* doc)
        : TrackToggleVisibleAction (doc, "Show backing track", "Show/hide backing track", actionId, actionFlags, juce::KeyPress())
    {
    }
}
