#include "commands/edit/ChangeDynamicActionForteFortissimo.h"

namespace pvl
{
    ChangeDynamicActionForteFortissimo::ChangeDynamicActionForteFortissimo (SongDoc* doc)
        : ChangeDynamicAction (doc, "Forte Fortissimo", "action.beat.set-dynamic.ForteFortissimo", actionId, actionFlags, juce::KeyPress())
    {
    }
}
