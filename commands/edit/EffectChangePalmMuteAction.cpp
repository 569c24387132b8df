#include "commands/edit/EffectChangePalmMuteAction.h"

namespace pvl
{
    EffectChangePalmMuteAction::EffectChangePalmMuteAction (SongDoc* doc)
        : ActionBase (doc, "Palm Mute", "action.effects.change-palm-mute", actionId, actionFlags, juce::KeyPress ('p', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangePalmMuteAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
