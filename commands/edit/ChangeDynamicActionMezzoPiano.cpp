#include "commands/edit/ChangeDynamicActionMezzoPiano.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDynamicActionMezzoPiano::ChangeDynamicActionMezzoPiano (SongDoc* doc)
        : ChangeDynamicAction (doc, "Mezzo Piano", "action.beat.set-dynamic.MezzoPiano", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ChangeDynamicActionMezzoPiano::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getVelocity() == 63;
    }
}
