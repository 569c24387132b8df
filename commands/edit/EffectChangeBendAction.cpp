#include "commands/edit/EffectChangeBendAction.h"

namespace pvl
{
    EffectChangeBendAction::EffectChangeBendAction (SongDoc* doc)
        : ActionBase (doc, "Bend...", "Bend", actionId, actionFlags, juce::KeyPress ('B', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeBendAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
