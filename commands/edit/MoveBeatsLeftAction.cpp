#include "commands/edit/MoveBeatsLeftAction.h"

namespace pvl
{
    MoveBeatsLeftAction::MoveBeatsLeftAction (SongDoc* doc)
        : ActionBase (doc, "Move Beats Left", "action.beat.move-left", actionId, actionFlags, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier), 0))
    {
    }

    bool MoveBeatsLeftAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
