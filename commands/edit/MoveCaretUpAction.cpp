#include "commands/edit/MoveCaretUpAction.h"

namespace pvl
{
    MoveCaretUpAction::MoveCaretUpAction (SongDoc* doc)
        : ActionBase (doc, "Move Up", "Move caret up", actionId, actionFlags, juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys (0), 0))
    {
    }

    bool MoveCaretUpAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
