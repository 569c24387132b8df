#include "commands/edit/BeatToggleHAccentedAction.h"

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
    BeatToggleHAccentedAction::BeatToggleHAccentedAction (SongDoc* doc)
        : EditActionBase (doc, "Heav. Accented", "Heavily accented beat", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool BeatToggleHAccentedAction::isEnabled() const
    {
        return isCaretOnSoundingBeat();
    }

    bool BeatToggleHAccentedAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getVoice() != nullptr
                && caret->getBeat()->getVoice()->hasHeavyAccent();
    }

    bool BeatToggleHAccentedAction::execute (const std::shared_ptr<ActionContextBase>& context)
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

        const bool turnOn = ! voice->hasHeavyAccent();

        for (auto& note : voice->getNotes())
        {
            auto& effect = note->getEffect();

            if (turnOn)
            {
                effect.setGhostNote (false);
                effect.setAccentuatedNote (false);
            }

            effect.setHeavyAccentuatedNote (turnOn);
        }

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
