#include "commands/edit/ChangeDurationActionThirtySecond.h"

namespace pvl
{
    ChangeDurationActionThirtySecond::ChangeDurationActionThirtySecond (SongDoc* doc)
        : ChangeDurationAction (doc, "Thirty Second", "Thirty Second", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }
}
