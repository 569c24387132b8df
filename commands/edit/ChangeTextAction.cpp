#include "commands/edit/ChangeTextAction.h"

namespace pvl
{
    ChangeTextAction::ChangeTextAction (SongDoc* doc)
        : ActionBase (doc, "Text...", "Beat info text", actionId, actionFlags, juce::KeyPress ('T', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeTextAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
