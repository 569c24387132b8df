#include "commands/edit/RemoveNoteAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

namespace pvl
{
    RemoveNoteAction::RemoveNoteAction (SongDoc* doc)
        : EditActionBase (doc, "Delete Note", "action.note.remove", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (0), 0))
    {
    }

    bool RemoveNoteAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getNote() != nullptr;
    }

    bool RemoveNoteAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();

        if (c == nullptr || caret == nullptr)
            return false;

        if (c->note == nullptr)
            c->note = caret->getNote();

        if (c->note == nullptr || c->note->getVoice() == nullptr || c->note->getVoice()->getBeat() == nullptr)
            return false;

        auto* measure = c->note->getVoice()->getBeat()->getMeasure();
        auto* track = measure != nullptr ? dynamic_cast<ScoreTrack*> (measure->getTrack()) : nullptr;

        if (track == nullptr)
            return false;

        const auto changed = track->getMeasure (measure->getHeader()->getNumber() - 1);
        auto record = UndoableMeasureGeneric::create (*getDocument(), changed);

        if (record == nullptr)
            return false;

        getMeasureManager()->removeNote (c->note, true);
        refreshCaret();
        postMeasureUpdate (changed->getHeader()->getNumber());
        record->storeNewState (changed);
        c->undoRecord = record;
        markModified();
        auditionBeat (nullptr);
        return true;
    }
}
