#include "commands/edit/StringUpAction.h"

namespace pvl
{
    StringUpAction::StringUpAction (SongDoc* doc)
        : StringMoveBase (doc, "String Up", "action.note.string-up", actionId, actionFlags, juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys (juce::ModifierKeys::altModifier), 0), -1)
    {
    }
}
