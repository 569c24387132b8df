#include "commands/edit/SemitoneDownAction.h"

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
    SemitoneDownAction::SemitoneDownAction (SongDoc* doc)
        : EditActionBase (doc, "Semi-tone Down", "Semi-tone Down", actionId, actionFlags, juce::KeyPress ('-', juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool SemitoneDownAction::isEnabled() const
    {
        const auto caret = getCaret();

        if (caret == nullptr || caret->getNote() == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        if (caret->getTrack() == nullptr || caret->getTrack()->getInstrument() == 0)
            return false;

        auto& measures = *getMeasureManager();
        const auto* beat = caret->getBeat();
        const auto& note = caret->getNote();
        return measures.shiftNoteFret (caret->getMeasure().get(), beat->getStart(), note->getString(), -1, true);
    }

    bool SemitoneDownAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getMeasure() == nullptr || caret->getNote() == nullptr || caret->getBeat() == nullptr
             || caret->getTrack() == nullptr)
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        auto& measures = *getMeasureManager();
        const auto* beat = caret->getBeat();
        const auto note = caret->getNote();
        int newString = 0;
        juce::ignoreUnused (newString);

        if (! (measures.shiftNoteFret (caret->getMeasure().get(), beat->getStart(), note->getString(), -1, false)))
            return false;

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
