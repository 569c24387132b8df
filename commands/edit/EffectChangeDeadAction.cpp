#include "commands/edit/EffectChangeDeadAction.h"

namespace pvl
{
    EffectChangeDeadAction::EffectChangeDeadAction (SongDoc* doc)
        : ActionBase (doc, "Dead Note", "action.effects.change-dead", actionId, actionFlags, juce::KeyPress ('x', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeDeadAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
