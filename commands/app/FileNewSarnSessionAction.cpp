#include "commands/app/FileNewSarnSessionAction.h"

namespace pvl
{
    FileNewSarnSessionAction::FileNewSarnSessionAction (SongDoc* doc)
        : ActionBase (doc, "Sarn Session", "New Sarn Session", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool FileNewSarnSessionAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
