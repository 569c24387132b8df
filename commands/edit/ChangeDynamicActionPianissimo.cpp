#include "commands/edit/ChangeDynamicActionPianissimo.h"

namespace pvl
{
    ChangeDynamicActionPianissimo::ChangeDynamicActionPianissimo (SongDoc* doc)
        : ChangeDynamicAction (doc, "Pianissimo", "action.beat.set-dynamic.Pianissimo", actionId, actionFlags, juce::KeyPress())
    {
    }
}
