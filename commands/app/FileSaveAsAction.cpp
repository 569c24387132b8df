#include "commands/app/FileSaveAsAction.h"

namespace pvl
{
    FileSaveAsAction::FileSaveAsAction (SongDoc* doc)
        : ActionBase (doc, "Save As...", "Save As", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool FileSaveAsAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
