#include "commands/edit/ChangeDynamicActionMezzoForte.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDynamicActionMezzoForte::ChangeDynamicActionMezzoForte (SongDoc* doc)
        : ChangeDynamicAction (doc, "Mezzo Forte", "action.beat.set-dynamic.MezzoForte", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ChangeDynamicActionMezzoForte::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getVelocity() == 79;
    }
}
