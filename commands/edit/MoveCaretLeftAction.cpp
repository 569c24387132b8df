#include "commands/edit/MoveCaretLeftAction.h"

namespace pvl
{
    MoveCaretLeftAction::MoveCaretLeftAction (SongDoc* doc)
        : ActionBase (doc, "Prev beat", "Go to the previous beat", actionId, actionFlags, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys (0), 0))
    {
    }

    bool MoveCaretLeftAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
