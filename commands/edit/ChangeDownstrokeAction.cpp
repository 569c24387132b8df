#include "commands/edit/ChangeDownstrokeAction.h"

namespace pvl
{
    ChangeDownstrokeAction::ChangeDownstrokeAction (SongDoc* doc)
        : ActionBase (doc, "Brush downstroke...", "Brush downstroke", actionId, actionFlags, juce::KeyPress ('d', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeDownstrokeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
