#include "commands/edit/MoveCaretRightAction.h"

namespace pvl
{
    MoveCaretRightAction::MoveCaretRightAction (SongDoc* doc)
        : ActionBase (doc, "Next beat", "Go to the next beat", actionId, actionFlags, juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys (0), 0))
    {
    }

    bool MoveCaretRightAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
