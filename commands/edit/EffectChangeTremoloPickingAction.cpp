#include "commands/edit/EffectChangeTremoloPickingAction.h"

namespace pvl
{
    EffectChangeTremoloPickingAction::EffectChangeTremoloPickingAction (SongDoc* doc)
        : ActionBase (doc, "Tremolo Picking...", "Tremolo Picking", actionId, actionFlags, juce::KeyPress ('p', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool EffectChangeTremoloPickingAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
