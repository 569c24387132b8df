#include "commands/edit/StringDownAction.h"

namespace pvl
{
    StringDownAction::StringDownAction (SongDoc* doc)
        : StringMoveBase (doc, "String Down", "action.note.string-down", actionId, actionFlags, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys (juce::ModifierKeys::altModifier), 0), 1)
    {
    }
}
