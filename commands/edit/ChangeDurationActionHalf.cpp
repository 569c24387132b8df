#include "commands/edit/ChangeDurationActionHalf.h"

namespace pvl
{
    ChangeDurationActionHalf::ChangeDurationActionHalf (SongDoc* doc)
        : ChangeDurationAction (doc, "Half", "Half", actionId, actionFlags, juce::KeyPress ('h', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }
}
