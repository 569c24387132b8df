#include "commands/edit/ChangeDoubleDottedAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Voice.h"

namespace pvl
{
    ChangeDoubleDottedAction::ChangeDoubleDottedAction (SongDoc* doc)
        : EditActionBase (doc, "Double Dotting", "action.beat.change-double-dotted", actionId, actionFlags, juce::KeyPress ('.', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeDoubleDottedAction::isEnabled() const
    {
        return isCaretOnBeat() && getEffectiveDuration().getValue() != 1;
    }

    bool ChangeDoubleDottedAction::isChecked() const
    {
        return isCaretOnBeat() && getEffectiveDuration().isDoubleDotted();
    }

    bool ChangeDoubleDottedAction::execute (const std::shared_ptr<ActionContextBase>& context)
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
        duration.setDoubleDotted (! current.isDoubleDotted());
        duration.setDotted (false);
        current = duration;
        getMeasureManager()->setBeatDuration (caret->getMeasure().get(), caret->getBeat()->getShared(), duration,
                                              caret->getVoiceIndex(), true);

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
