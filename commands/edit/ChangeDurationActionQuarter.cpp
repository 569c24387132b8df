#include "commands/edit/ChangeDurationActionQuarter.h"

#include "score/doc/Caret.h"
#include "score/model/Duration.h"

namespace pvl
{
    ChangeDurationActionQuarter::ChangeDurationActionQuarter (SongDoc* doc)
        : ChangeDurationAction (doc, "Quarter", "Quarter", actionId, actionFlags, juce::KeyPress ('q', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool ChangeDurationActionQuarter::isChecked() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getCurrentDuration().getValue() == 4;
    }
}
