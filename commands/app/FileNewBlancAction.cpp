#include "commands/app/FileNewBlancAction.h"

namespace pvl
{
    FileNewBlancAction::FileNewBlancAction (SongDoc* doc)
        : ActionBase (doc, "Blank Song", "Blank song", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool FileNewBlancAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
