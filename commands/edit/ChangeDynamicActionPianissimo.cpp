#include "commands/edit/ChangeDynamicActionPianissimo.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDynamicActionPianissimo::ChangeDynamicActionPianissimo (SongDoc* doc)
        : ChangeDynamicAction (doc, "Pianissimo", "action.beat.set-dynamic.Pianissimo", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ChangeDynamicActionPianissimo::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getVelocity() == 31;
    }
}
