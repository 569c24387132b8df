#include "commands/edit/EffectChangeSlideAction.h"

namespace pvl
{
    EffectChangeSlideAction::EffectChangeSlideAction (SongDoc* doc)
        : ActionBase (doc, "Slide", "action.effects.change-slide", actionId, actionFlags, juce::KeyPress ('s', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool EffectChangeSlideAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
