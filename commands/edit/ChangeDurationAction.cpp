#include "commands/edit/ChangeDurationAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Voice.h"

namespace pvl
{
    ChangeDurationAction::ChangeDurationAction (SongDoc* doc)
        : EditActionBase (doc, "Duration...", "Duration", actionId, actionFlags, juce::KeyPress ('d', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
        setCategory ("Beat");
    }

    ChangeDurationAction::ChangeDurationAction (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                int id, juce::uint32 flags, const juce::KeyPress& defaultKey)
        : EditActionBase (doc, name, description, id, flags, defaultKey)
    {
        setCategory ("Beat");
    }

    std::shared_ptr<ChangeDurationAction::ActionContext> ChangeDurationAction::makeContext (int noteValue)
    {
        return std::make_shared<ActionContext> (noteValue);
    }

    bool ChangeDurationAction::isEnabled() const
    {
        auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr;
    }

    bool ChangeDurationAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (context == nullptr)
            return false;

        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr)
            return false;

        const int value = c->value;
        auto caret = getCaret();

        if (caret == nullptr || ! Duration::isValidNoteValue (value) || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        auto* voice = getCaretVoice();

        if (voice == nullptr)
            return false;

        auto& current = caret->getCurrentDuration();

        if (value == current.getValue() && (caret->getBeat()->getDuration().getValue() == value || voice->isEmpty()))
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        const Duration duration (value, false, false, current.getDivisionType());
        current = duration;
        getMeasureManager()->setBeatDuration (caret->getMeasure().get(), caret->getBeat()->getShared(), duration,
                                              caret->getVoiceIndex(), true);

        finishMeasureEdit (*record);

        c->undoRecord = record;
        return true;
    }
}
