#include "commands/edit/RemoveMeasureAction.h"

namespace pvl
{
    RemoveMeasureAction::RemoveMeasureAction (SongDoc* doc)
        : ActionBase (doc, "Delete measure", "Delete the selected measure(s)", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool RemoveMeasureAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
