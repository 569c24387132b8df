#include "commands/edit/ChangeDynamicActionForteFortissimo.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDynamicActionForteFortissimo::ChangeDynamicActionForteFortissimo (SongDoc* doc)
        : ChangeDynamicAction (doc, "Forte Fortissimo", "action.beat.set-dynamic.ForteFortissimo", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ChangeDynamicActionForteFortissimo::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getVelocity() == 127;
    }
}
