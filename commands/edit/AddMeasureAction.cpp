#include "commands/edit/AddMeasureAction.h"

namespace pvl
{
    AddMeasureAction::AddMeasureAction (SongDoc* doc)
        : ActionBase (doc, "Add measure...", "Add a measure(s)", actionId, actionFlags, juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool AddMeasureAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
