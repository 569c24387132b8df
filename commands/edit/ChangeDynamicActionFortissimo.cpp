#include "commands/edit/ChangeDynamicActionFortissimo.h"

namespace pvl
{
    ChangeDynamicActionFortissimo::ChangeDynamicActionFortissimo (SongDoc* doc)
        : ChangeDynamicAction (doc, "Fortissimo", "action.beat.set-dynamic.Fortissimo", actionId, actionFlags, juce::KeyPress())
    {
    }
}
