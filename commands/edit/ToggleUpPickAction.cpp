#include "commands/edit/ToggleUpPickAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Voice.h"

namespace pvl
{
    ToggleUpPickAction::ToggleUpPickAction (SongDoc* doc)
        : EditActionBase (doc, "Pickstroke up...", "action.beat.toggle-up-pick", actionId, actionFlags, juce::KeyPress ('u', juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool ToggleUpPickAction::isEnabled() const
    {
        return isCaretOnBeat();
    }

    bool ToggleUpPickAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getPickStroke() == 1;
    }

    bool ToggleUpPickAction::execute (const std::shared_ptr<ActionContextBase>& context)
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
        beat.setPickStroke (beat.getPickStroke() == 1 ? 0 : 1);

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
