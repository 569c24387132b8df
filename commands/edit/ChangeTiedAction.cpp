#include "commands/edit/ChangeTiedAction.h"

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
    ChangeTiedAction::ChangeTiedAction (SongDoc* doc)
        : EditActionBase (doc, "Tied Note", "action.note.change-tied", actionId, actionFlags, juce::KeyPress ('L', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeTiedAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getNote() != nullptr;
    }

    bool ChangeTiedAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getNote() != nullptr && caret->getNote()->isTied();
    }

    bool ChangeTiedAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr || caret->getTrack() == nullptr
             || caret->getNote() == nullptr)
            return false;

        const int string = caret->getStringNumber();
        const auto& strings = caret->getTrack()->getStrings();

        if (std::none_of (strings.begin(), strings.end(), [string] (auto& s) { return s->getNumber() == string; }))
            return false;

        auto record = UndoableMeasureGeneric::create (*getDocument());

        if (record == nullptr)
            return false;

        auto& note = *caret->getNote();
        note.setTied (! note.isTied());
        note.getEffect().setDeadNote (false);

        finishMeasureEdit (*record);
        editContext (context).undoRecord = record;
        return true;
    }
}
