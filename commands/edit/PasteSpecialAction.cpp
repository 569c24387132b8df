#include "commands/edit/PasteSpecialAction.h"

namespace pvl
{
    PasteSpecialAction::PasteSpecialAction (SongDoc* doc)
        : ActionBase (doc, "Special paste...", "Special paste", actionId, actionFlags, juce::KeyPress ('v', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool PasteSpecialAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
