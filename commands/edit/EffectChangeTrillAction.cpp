#include "commands/edit/EffectChangeTrillAction.h"

namespace pvl
{
    EffectChangeTrillAction::EffectChangeTrillAction (SongDoc* doc)
        : ActionBase (doc, "Trill...", "Trill", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeTrillAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
