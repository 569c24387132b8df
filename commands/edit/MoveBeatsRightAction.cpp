#include "commands/edit/MoveBeatsRightAction.h"

namespace pvl
{
    MoveBeatsRightAction::MoveBeatsRightAction (SongDoc* doc)
        : ActionBase (doc, "Move Beats Right", "action.beat.move-right", actionId, actionFlags, juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier), 0))
    {
    }

    bool MoveBeatsRightAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
