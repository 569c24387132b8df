#include "commands/edit/BeatToggleAccentedAction.h"

namespace pvl
{
    BeatToggleAccentedAction::BeatToggleAccentedAction (SongDoc* doc)
        : ActionBase (doc, "Accented", "Accented beat", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool BeatToggleAccentedAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
