#include "commands/edit/ChangeDynamicActionPianoPianissimo.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDynamicActionPianoPianissimo::ChangeDynamicActionPianoPianissimo (SongDoc* doc)
        : ChangeDynamicAction (doc, "Piano Pianissimo", "action.beat.set-dynamic.PianoPianissimo", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ChangeDynamicActionPianoPianissimo::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getVelocity() == 15;
    }
}
