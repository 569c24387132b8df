#include "commands/edit/ChangeDynamicActionForte.h"

namespace pvl
{
    ChangeDynamicActionForte::ChangeDynamicActionForte (SongDoc* doc)
        : ChangeDynamicAction (doc, "Forte", "action.beat.set-dynamic.Forte", actionId, actionFlags, juce::KeyPress())
    {
    }
}
