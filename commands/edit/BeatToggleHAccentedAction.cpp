#include "commands/edit/BeatToggleHAccentedAction.h"

namespace pvl
{
    BeatToggleHAccentedAction::BeatToggleHAccentedAction (SongDoc* doc)
        : ActionBase (doc, "Heav. Accented", "Heavily accented beat", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool BeatToggleHAccentedAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
