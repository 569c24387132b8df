#include "commands/edit/ClearMeasureAction.h"

namespace pvl
{
    ClearMeasureAction::ClearMeasureAction (SongDoc* doc)
        : ActionBase (doc, "Clear measure", "Clear all notes from the selected measure(s)", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ClearMeasureAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
