#include "commands/edit/ChangeDivisionTypeAction.h"

namespace pvl
{
    ChangeDivisionTypeAction::ChangeDivisionTypeAction (SongDoc* doc)
        : ActionBase (doc, "Triplet", "action.beat.change-tuplet", actionId, actionFlags, juce::KeyPress ('/', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeDivisionTypeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
