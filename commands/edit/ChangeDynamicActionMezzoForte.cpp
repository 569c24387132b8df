#include "commands/edit/ChangeDynamicActionMezzoForte.h"

namespace pvl
{
    ChangeDynamicActionMezzoForte::ChangeDynamicActionMezzoForte (SongDoc* doc)
        : ChangeDynamicAction (doc, "Mezzo Forte", "action.beat.set-dynamic.MezzoForte", actionId, actionFlags, juce::KeyPress())
    {
    }
}
