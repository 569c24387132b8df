#include "commands/edit/DotToggleBase.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Voice.h"

namespace pvl
{
    DotToggleBase::DotToggleBase (SongDoc* doc, const juce::String& name, const juce::String& description,
                                  int id, juce::uint32 flags, const juce::KeyPress& defaultKey, bool doubleDot)
        : EditActionBase (doc, name, description, id, flags, defaultKey), doubleDotted (doubleDot)
    {
    }

    bool DotToggleBase::hasMark (const Duration& duration) const noexcept
    {
        return doubleDotted ? duration.isDoubleDotted() : duration.isDotted();
    }

    bool DotToggleBase::isEnabled() const
    {
        return isCaretOnBeat() && getEffectiveDuration().getValue() != 1;
    }

    bool DotToggleBase::isChecked() const
    {
        return isCaretOnBeat() && hasMark (getEffectiveDuration());
    }

    bool DotToggleBase::execute (const std::shared_ptr<ActionContextBase>& context)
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
        const bool on = ! hasMark (current);
        duration.setDotted (! doubleDotted && on);
        duration.setDoubleDotted (doubleDotted && on);
        current = duration;
        getMeasureManager()->setBeatDuration (caret->getMeasure().get(), caret->getBeat()->getShared(), duration,
                                              caret->getVoiceIndex(), true);

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
