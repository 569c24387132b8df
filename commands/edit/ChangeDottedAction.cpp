#include "commands/edit/ChangeDottedAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Voice.h"

namespace pvl
{
    ChangeDottedAction::ChangeDottedAction (SongDoc* doc)
        : EditActionBase (doc, "Dotting", "action.beat.change-dotted", actionId, actionFlags, juce::KeyPress ('.', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeDottedAction::isEnabled() const
    {
        return isCaretOnBeat() && getEffectiveDuration().getValue() != 1;
    }

    bool ChangeDottedAction::isChecked() const
    {
        return isCaretOnBeat() && getEffectiveDuration().isDotted();
    }

    bool ChangeDottedAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr
             || caret->getCurrentDuration().getValue() == 1)
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        auto& current = caret->getCurrentDuration();
        Duration duration (current);
        duration.setDotted (! current.isDotted());
        duration.setDoubleDotted (false);
        current = duration;
        getMeasureManager()->setBeatDuration (caret->getMeasure().get(), caret->getBeat()->getShared(), duration,
                                              caret->getVoiceIndex(), true);

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
