#include "commands/edit/ChangeDurationActionEighth.h"

namespace pvl
{
    ChangeDurationActionEighth::ChangeDurationActionEighth (SongDoc* doc)
        : ChangeDurationAction (doc, "Eighth", "Eighth", actionId, actionFlags, juce::KeyPress ('e', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }
}
