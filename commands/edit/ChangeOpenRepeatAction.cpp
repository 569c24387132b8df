#include "commands/edit/ChangeOpenRepeatAction.h"

namespace pvl
{
    ChangeOpenRepeatAction::ChangeOpenRepeatAction (SongDoc* doc)
        : ActionBase (doc, "Opening repeat", "action.measure.change-open-repeat", actionId, actionFlags, juce::KeyPress ('[', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeOpenRepeatAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
