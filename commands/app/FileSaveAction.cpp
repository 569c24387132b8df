#include "commands/app/FileSaveAction.h"

namespace pvl
{
    FileSaveAction::FileSaveAction (SongDoc* doc)
        : ActionBase (doc, "Save", "Save", actionId, actionFlags, juce::KeyPress ('s', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool FileSaveAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
