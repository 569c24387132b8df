#include "commands/edit/ToggleDownPickAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Voice.h"

namespace pvl
{
    ToggleDownPickAction::ToggleDownPickAction (SongDoc* doc)
        : EditActionBase (doc, "Pickstroke down...", "action.beat.toggle-down-pick", actionId, actionFlags, juce::KeyPress ('d', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool ToggleDownPickAction::isEnabled() const
    {
        return isCaretOnBeat();
    }

    bool ToggleDownPickAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getPickStroke() == 2;
    }

    bool ToggleDownPickAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        auto& beat = *caret->getBeat();
        beat.setPickStroke (beat.getPickStroke() == 2 ? 0 : 2);

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
