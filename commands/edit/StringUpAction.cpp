#include "commands/edit/StringUpAction.h"

namespace pvl
{
    StringUpAction::StringUpAction (SongDoc* doc)
        : ActionBase (doc, "String Up", "action.note.string-up", actionId, actionFlags, juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool StringUpAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
