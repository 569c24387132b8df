#include "commands/edit/GotoAction.h"

namespace pvl
{
    GotoAction::GotoAction (SongDoc* doc)
        : ActionBase (doc, "Go to...", "Go to", actionId, actionFlags, juce::KeyPress ('g', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool GotoAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
