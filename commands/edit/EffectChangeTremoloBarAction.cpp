#include "commands/edit/EffectChangeTremoloBarAction.h"

namespace pvl
{
    EffectChangeTremoloBarAction::EffectChangeTremoloBarAction (SongDoc* doc)
        : ActionBase (doc, "Tremolo Bar...", "Tremolo bar", actionId, actionFlags, juce::KeyPress ('w', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeTremoloBarAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
