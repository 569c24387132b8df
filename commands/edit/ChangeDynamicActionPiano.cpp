#include "commands/edit/ChangeDynamicActionPiano.h"

#include "score/doc/Caret.h"

namespace pvl
{
    ChangeDynamicActionPiano::ChangeDynamicActionPiano (SongDoc* doc)
        : ChangeDynamicAction (doc, "Piano", "action.beat.set-dynamic.Piano", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ChangeDynamicActionPiano::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getVelocity() == 47;
    }
}
