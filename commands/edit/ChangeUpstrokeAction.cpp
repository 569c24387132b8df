#include "commands/edit/ChangeUpstrokeAction.h"

namespace pvl
{
    ChangeUpstrokeAction::ChangeUpstrokeAction (SongDoc* doc)
        : ActionBase (doc, "Brush upstroke...", "Brush upstroke", actionId, actionFlags, juce::KeyPress ('u', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeUpstrokeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
