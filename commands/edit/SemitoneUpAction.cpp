#include "commands/edit/SemitoneUpAction.h"

namespace pvl
{
    SemitoneUpAction::SemitoneUpAction (SongDoc* doc)
        : ActionBase (doc, "Semi-tone Up", "Semi-tone Up", actionId, actionFlags, juce::KeyPress ('+', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool SemitoneUpAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
