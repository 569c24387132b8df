#include "commands/edit/ChangeDurationActionEighth.h"

#include "score/doc/Caret.h"
#include "score/model/Duration.h"

namespace pvl
{
    ChangeDurationActionEighth::ChangeDurationActionEighth (SongDoc* doc)
        : ChangeDurationAction (doc, "Eighth", "Eighth", actionId, actionFlags, juce::KeyPress ('e', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ChangeDurationActionEighth::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getCurrentDuration().getValue() == 8;
    }
}
