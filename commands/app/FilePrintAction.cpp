#include "commands/app/FilePrintAction.h"

namespace pvl
{
    FilePrintAction::FilePrintAction (SongDoc* doc)
        : ActionBase (doc, "Print...", "Print song", actionId, actionFlags, juce::KeyPress ('p', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool FilePrintAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
