#include "commands/edit/ChangeDurationActionQuarter.h"

namespace pvl
{
    ChangeDurationActionQuarter::ChangeDurationActionQuarter (SongDoc* doc)
        : ChangeDurationAction (doc, "Quarter", "Quarter", actionId, actionFlags, juce::KeyPress ('q', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }
}
