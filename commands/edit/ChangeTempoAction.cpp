#include "commands/edit/ChangeTempoAction.h"

namespace pvl
{
    ChangeTempoAction::ChangeTempoAction (SongDoc* doc)
        : ActionBase (doc, "Tempo...", "Tempo", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool ChangeTempoAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
