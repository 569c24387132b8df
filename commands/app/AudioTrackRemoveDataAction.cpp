#include "commands/app/AudioTrackRemoveDataAction.h"

namespace pvl
{
    AudioTrackRemoveDataAction::AudioTrackRemoveDataAction (SongDoc* doc)
        : AudioTrackSetDataAction (doc, "Remove audio backing tack", "Remove the audio backing tack", actionId, actionFlags, juce::KeyPress())
    {
    }
}
