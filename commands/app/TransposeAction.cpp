#include "commands/app/TransposeAction.h"

namespace pvl
{
    TransposeAction::TransposeAction (SongDoc* doc)
        : ActionBase (doc, "Transpose notes...", "Transpose notes", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool TransposeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
