#include "commands/edit/ChangeDynamicActionFortissimo.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDynamicActionFortissimo::ChangeDynamicActionFortissimo (SongDoc* doc)
        : ChangeDynamicAction (doc, "Fortissimo", "action.beat.set-dynamic.Fortissimo", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ChangeDynamicActionFortissimo::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getVelocity() == 111;
    }
}
