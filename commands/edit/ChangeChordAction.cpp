#include "commands/edit/ChangeChordAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Chord.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

namespace pvl
{
    ChangeChordAction::ChangeChordAction (SongDoc* doc)
        : EditActionBase (doc, "Chord...", "Beat chord", actionId, actionFlags, juce::KeyPress ('A', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeChordAction::isEnabled() const
    {
        const auto caret = getCaret();
        return isCaretOnBeat() && caret->getTrack() != nullptr && caret->getTrack()->getInstrument() != 0;
    }

    bool ChangeChordAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getChord() != nullptr;
    }

    bool ChangeChordAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();

        if (c == nullptr || caret == nullptr || caret->getTrack() == nullptr || caret->getMeasure() == nullptr
             || caret->getBeat() == nullptr)
            return false;

        auto& beat = *caret->getBeat();
        bool played = false;

        if (c->chord != nullptr)
            for (int i = 0; i < c->chord->getNumStrings(); ++i)
                played = played || c->chord->getFret (i) >= 0;

        auto& measures = *getMeasureManager();
        std::shared_ptr<UndoableMeasureGeneric> record;

        if (c->remove || ! played)
        {
            if (beat.getChord() == nullptr)
                return false;

            record = UndoableMeasureGeneric::create (*getDocument());

            if (record == nullptr)
                return false;

            measures.removeChord (&beat);
        }
        else
        {
            auto* voice = getCaretVoice();

            if (voice == nullptr)
                return false;

            record = UndoableMeasureGeneric::create (*getDocument());

            if (record == nullptr)
                return false;

            measures.removeAllNotes (*voice);
            const auto shared = beat.getShared();
            const auto duration = beat.getDuration();

            for (auto& string : caret->getTrack()->getStrings())
            {
                const int index = string->getNumber() - 1;

                if (index < 0 || index >= c->chord->getNumStrings() || c->chord->getFret (index) < 0)
                    continue;

                auto note = getSongFactory()->createNote();
                note->setFret (c->chord->getFret (index));
                note->setString (string->getNumber());
                measures.addNote (shared, note, duration, beat.getStart(), caret->getVoiceIndex());
            }

            measures.setChord (beat, c->chord);
        }

        finishMeasureEdit (*record);
        c->undoRecord = record;
        return true;
    }
}
