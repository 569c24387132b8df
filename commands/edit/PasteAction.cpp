#include "commands/edit/PasteAction.h"

namespace pvl
{
    PasteAction::PasteAction (SongDoc* doc)
        : ActionBase (doc, "Paste", "action.edit.paste", actionId, actionFlags, juce::KeyPress ('v', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool PasteAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
