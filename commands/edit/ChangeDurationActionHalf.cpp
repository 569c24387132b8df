#include "commands/edit/ChangeDurationActionHalf.h"

#include "score/doc/Caret.h"
#include "score/model/Duration.h"

namespace pvl
{
    ChangeDurationActionHalf::ChangeDurationActionHalf (SongDoc* doc)
        : ChangeDurationAction (doc, "Half", "Half", actionId, actionFlags, juce::KeyPress ('h', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ChangeDurationActionHalf::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getCurrentDuration().getValue() == 2;
    }
}
