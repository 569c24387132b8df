#include "commands/edit/ChangeDynamicActionForte.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDynamicActionForte::ChangeDynamicActionForte (SongDoc* doc)
        : ChangeDynamicAction (doc, "Forte", "action.beat.set-dynamic.Forte", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ChangeDynamicActionForte::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getVelocity() == 95;
    }
}
