#include "commands/edit/ClearBeatAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Voice.h"

namespace pvl
{
    ClearBeatAction::ClearBeatAction (SongDoc* doc)
        : EditActionBase (doc, "Clear Beat", "Clear the current beat", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool ClearBeatAction::isEnabled() const
    {
        return isCaretOnSoundingBeat();
    }

    bool ClearBeatAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getMeasure() == nullptr || isRest (caret->getBeat()))
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        getMeasureManager()->clearBeat (*caret->getBeat());
        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
