#include "commands/edit/ChangeDurationActionSixtyFourth.h"

#include "score/doc/Caret.h"
#include "score/model/Duration.h"

namespace pvl
{
    ChangeDurationActionSixtyFourth::ChangeDurationActionSixtyFourth (SongDoc* doc)
        : ChangeDurationAction (doc, "Sixty Fourth", "Sixty Fourth", actionId, actionFlags, juce::KeyPress ('f', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ChangeDurationActionSixtyFourth::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getCurrentDuration().getValue() == 64;
    }
}
