#include "commands/app/AudioTrackTimeOffsetAction.h"

namespace pvl
{
    AudioTrackTimeOffsetAction::AudioTrackTimeOffsetAction (SongDoc* doc)
        : AudioTrackBaseAction (doc, "action.track.set_audio_time_offset", "action.track.set_audio_time_offset", actionId, actionFlags, juce::KeyPress())
    {
    }
}
