#include "commands/edit/BrushStrokeActionBase.h"

#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/Stroke.h"

namespace pvl
{
    BrushStrokeActionBase::BrushStrokeActionBase (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                  int id, juce::uint32 flags, const juce::KeyPress& key, int strokeDirection)
        : EditActionBase (doc, name, description, id, flags, key), checkedDirection (strokeDirection)
    {
    }

    bool BrushStrokeActionBase::isEnabled() const
    {
        return isCaretOnBeat();
    }

    bool BrushStrokeActionBase::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getStroke().getDirection() == checkedDirection;
    }

    bool BrushStrokeActionBase::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<StrokeContext*> (context.get());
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

    void BrushStrokeActionBase::StrokeDialog::onApply()
    {
        if (auto* manager = getActionManager())
            manager->runChangeDownstroke (getDuration().getValue(), appliedDirection, nullptr);
    }

    void BrushStrokeActionBase::StrokeDialog::onClear()
    {
        if (auto* manager = getActionManager())
            manager->runChangeDownstroke (getDuration().getValue(), 0, nullptr);
    }
}
