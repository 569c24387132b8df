#include "commands/edit/BeatToggleAccentedAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/Voice.h"

namespace pvl
{
    BeatToggleAccentedAction::BeatToggleAccentedAction (SongDoc* doc)
        : EditActionBase (doc, "Accented", "Accented beat", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool BeatToggleAccentedAction::isEnabled() const
    {
        return isCaretOnSoundingBeat();
    }

    bool BeatToggleAccentedAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getVoice() != nullptr
                && caret->getBeat()->getVoice()->hasAccent();
    }

    bool BeatToggleAccentedAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        auto* voice = getCaretVoice();

        if (voice == nullptr || voice->getNumNotes() == 0)
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        const bool turnOn = ! voice->hasAccent();

        for (auto& note : voice->getNotes())
        {
            auto& effect = note->getEffect();

            if (turnOn)
            {
                effect.setGhostNote (false);
                effect.setHeavyAccentuatedNote (false);
            }

            effect.setAccentuatedNote (turnOn);
        }

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
