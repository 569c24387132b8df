#include "commands/edit/ChangeTimeSignatureAction.h"

namespace pvl
{
    ChangeTimeSignatureAction::ChangeTimeSignatureAction (SongDoc* doc)
        : ActionBase (doc, "Time Signature...", "Time signature", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeTimeSignatureAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
