#include "commands/edit/ChangeDynamicActionMezzoPiano.h"

namespace pvl
{
    ChangeDynamicActionMezzoPiano::ChangeDynamicActionMezzoPiano (SongDoc* doc)
        : ChangeDynamicAction (doc, "Mezzo Piano", "action.beat.set-dynamic.MezzoPiano", actionId, actionFlags, juce::KeyPress())
    {
    }
}
