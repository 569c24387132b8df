#include "commands/edit/ChangeDurationActionSixtyFourth.h"

namespace pvl
{
    ChangeDurationActionSixtyFourth::ChangeDurationActionSixtyFourth (SongDoc* doc)
        : ChangeDurationAction (doc, "Sixty Fourth", "Sixty Fourth", actionId, actionFlags, juce::KeyPress ('f', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }
}
