#include "commands/edit/EffectChangeGhostAction.h"

namespace pvl
{
    EffectChangeGhostAction::EffectChangeGhostAction (SongDoc* doc)
        : ActionBase (doc, "Ghost Note", "action.effects.change-ghost", actionId, actionFlags, juce::KeyPress ('o', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeGhostAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
