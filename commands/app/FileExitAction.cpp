#include "commands/app/FileExitAction.h"

namespace pvl
{
    FileExitAction::FileExitAction (SongDoc* doc)
        : ActionBase (doc, "Exit", "action.file.exit", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool FileExitAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
