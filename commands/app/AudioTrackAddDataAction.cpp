#include "commands/app/AudioTrackAddDataAction.h"

namespace pvl
{
    AudioTrackAddDataAction::AudioTrackAddDataAction (SongDoc* doc)
        : AudioTrackSetDataAction (doc, "Add an audio backing tack", "Add an audio audio backing tack", actionId, actionFlags, juce::KeyPress())
    {
    }
}
