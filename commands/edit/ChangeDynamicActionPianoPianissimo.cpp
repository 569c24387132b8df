#include "commands/edit/ChangeDynamicActionPianoPianissimo.h"

namespace pvl
{
    ChangeDynamicActionPianoPianissimo::ChangeDynamicActionPianoPianissimo (SongDoc* doc)
        : ChangeDynamicAction (doc, "Piano Pianissimo", "action.beat.set-dynamic.PianoPianissimo", actionId, actionFlags, juce::KeyPress())
    {
    }
}
