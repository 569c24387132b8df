#include "commands/edit/PickStrokeToggleBase.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/model/Beat.h"

namespace pvl
{
    PickStrokeToggleBase::PickStrokeToggleBase (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int pickStroke)
        : EditActionBase (doc, name, description, id, flags, defaultKey), stroke (pickStroke)
    {
    }

    bool PickStrokeToggleBase::isEnabled() const
    {
        return isCaretOnBeat();
    }

    bool PickStrokeToggleBase::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getPickStroke() == stroke;
    }

    bool PickStrokeToggleBase::execute (const std::shared_ptr<ActionContextBase>& context)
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
        beat.setPickStroke (beat.getPickStroke() == stroke ? 0 : stroke);

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
