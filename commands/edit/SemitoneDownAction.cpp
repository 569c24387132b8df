#include "commands/edit/SemitoneDownAction.h"

namespace pvl
{
    SemitoneDownAction::SemitoneDownAction (SongDoc* doc)
        : SemitoneShiftBase (doc, "Semi-tone Down", "Semi-tone Down", actionId, actionFlags, juce::KeyPress ('-', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0), -1)
    {
    }
}
