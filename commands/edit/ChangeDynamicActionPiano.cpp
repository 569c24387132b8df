#include "commands/edit/ChangeDynamicActionPiano.h"

namespace pvl
{
    ChangeDynamicActionPiano::ChangeDynamicActionPiano (SongDoc* doc)
        : ChangeDynamicAction (doc, "Piano", "action.beat.set-dynamic.Piano", actionId, actionFlags, juce::KeyPress())
    {
    }
}
