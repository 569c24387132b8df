#include "commands/edit/EffectChangeSlappingAction.h"

namespace pvl
{
    EffectChangeSlappingAction::EffectChangeSlappingAction (SongDoc* doc)
        : ActionBase (doc, "Slapping", "action.effects.change-slapping", actionId, actionFlags, juce::KeyPress ('s', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeSlappingAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
