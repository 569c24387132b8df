#include "commands/edit/StringDownAction.h"

namespace pvl
{
    StringDownAction::StringDownAction (SongDoc* doc)
        : ActionBase (doc, "String Down", "action.note.string-down", actionId, actionFlags, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool StringDownAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
