#include "commands/edit/ChangeDurationActionThirtySecond.h"

#include "score/doc/Caret.h"
#include "score/model/Duration.h"

namespace pvl
{
    ChangeDurationActionThirtySecond::ChangeDurationActionThirtySecond (SongDoc* doc)
        : ChangeDurationAction (doc, "Thirty Second", "Thirty Second", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ChangeDurationActionThirtySecond::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getCurrentDuration().getValue() == 32;
    }
}
