#include "commands/app/FileOpenAction.h"

namespace pvl
{
    FileOpenAction::FileOpenAction (SongDoc* doc)
        : ActionBase (doc, "Open...", "Open", actionId, actionFlags, juce::KeyPress ('o', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool FileOpenAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
