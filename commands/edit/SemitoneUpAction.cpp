#include "commands/edit/SemitoneUpAction.h"

namespace pvl
{
    SemitoneUpAction::SemitoneUpAction (SongDoc* doc)
        : SemitoneShiftBase (doc, "Semi-tone Up", "Semi-tone Up", actionId, actionFlags, juce::KeyPress ('+', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0), 1)
    {
    }
}
