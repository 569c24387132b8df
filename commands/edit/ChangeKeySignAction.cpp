#include "commands/edit/ChangeKeySignAction.h"

namespace pvl
{
    ChangeKeySignAction::ChangeKeySignAction (SongDoc* doc)
        : ActionBase (doc, "Key Signature...", "Key signature", actionId, actionFlags, juce::KeyPress ('k', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeKeySignAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
