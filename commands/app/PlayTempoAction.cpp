#include "commands/app/PlayTempoAction.h"

namespace pvl
{
    PlayTempoAction::PlayTempoAction (SongDoc* doc)
        : ActionBase (doc, "Playback rate", "Choose a playback rate", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool PlayTempoAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
