#include "commands/app/FileExportAction.h"

namespace pvl
{
    FileExportAction::FileExportAction (SongDoc* doc)
        : ActionBase (doc, "Export...", "Export", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool FileExportAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
