#include "commands/edit/ChangeDurationActionWhole.h"

#include "score/doc/Caret.h"
#include "score/model/Duration.h"

namespace pvl
{
    ChangeDurationActionWhole::ChangeDurationActionWhole (SongDoc* doc)
        : ChangeDurationAction (doc, "Whole", "Whole", actionId, actionFlags, juce::KeyPress ('w', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ChangeDurationActionWhole::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getCurrentDuration().getValue() == 1;
    }
}
