#include "commands/edit/ChangeDurationActionWhole.h"

namespace pvl
{
    ChangeDurationActionWhole::ChangeDurationActionWhole (SongDoc* doc)
        : ChangeDurationAction (doc, "Whole", "Whole", actionId, actionFlags, juce::KeyPress ('w', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }
}
