#include "commands/edit/EffectChangeGraceAction.h"

namespace pvl
{
    EffectChangeGraceAction::EffectChangeGraceAction (SongDoc* doc)
        : ActionBase (doc, "Grace...", "Grace", actionId, actionFlags, juce::KeyPress ('g', juce::ModifierKeys (0), 0))
    {
    }

    bool EffectChangeGraceAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
