#include "commands/edit/ChangeDurationActionSixteenth.h"

#include "score/doc/Caret.h"
#include "score/model/Duration.h"

namespace pvl
{
    ChangeDurationActionSixteenth::ChangeDurationActionSixteenth (SongDoc* doc)
        : ChangeDurationAction (doc, "Sixteenth", "Sixteenth", actionId, actionFlags, juce::KeyPress ('s', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ChangeDurationActionSixteenth::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getCurrentDuration().getValue() == 16;
    }
}
