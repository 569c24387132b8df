#include "commands/edit/ChangeUpstrokeAction.h"

#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Stroke.h"
#include "score/model/Voice.h"

namespace pvl
{
    ChangeUpstrokeAction::ChangeUpstrokeAction (SongDoc* doc)
        : EditActionBase (doc, "Brush upstroke...", "Brush upstroke", actionId, actionFlags, juce::KeyPress ('u', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeUpstrokeAction::isEnabled() const
    {
        return isCaretOnBeat();
    }

    bool ChangeUpstrokeAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getStroke().getDirection() == 1;
    }

    bool ChangeUpstrokeAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();

        if (c == nullptr || c->value < 0 || caret == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        if (! getMeasureManager()->setStroke (caret->getBeat()->getMeasure(), caret->getBeat()->getStart(), c->value, c->direction))
            return false;

        finishMeasureEdit (*record);
        c->undoRecord = record;
        return true;
    }

    // Both stroke dialogs post through the down-stroke command, with the direction of their own.
    void ChangeUpstrokeAction::Dialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runChangeDownstroke (getDuration().getValue(), 1, nullptr);
    }

    void ChangeUpstrokeAction::Dialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runChangeDownstroke (getDuration().getValue(), 0, nullptr);
    }
}
