#include "commands/edit/ChangeDurationActionSixteenth.h"

namespace pvl
{
    ChangeDurationActionSixteenth::ChangeDurationActionSixteenth (SongDoc* doc)
        : ChangeDurationAction (doc, "Sixteenth", "Sixteenth", actionId, actionFlags, juce::KeyPress ('s', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }
}
