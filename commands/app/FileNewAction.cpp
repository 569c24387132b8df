#include "commands/app/FileNewAction.h"

namespace pvl
{
    FileNewAction::FileNewAction (SongDoc* doc)
        : ActionBase (doc, "New", "New song", actionId, actionFlags, juce::KeyPress ('n', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool FileNewAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
