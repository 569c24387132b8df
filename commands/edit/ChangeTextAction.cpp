#include "commands/edit/ChangeTextAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreText.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

namespace pvl
{
    ChangeTextAction::ChangeTextAction (SongDoc* doc)
        : EditActionBase (doc, "Text...", "Beat info text", actionId, actionFlags, juce::KeyPress ('T', juce::ModifierKeys (0), 0))
    {
    }

    bool ChangeTextAction::isEnabled() const
    {
        return isCaretOnBeat();
    }

    bool ChangeTextAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getBeat() != nullptr && caret->getBeat()->getText() != nullptr
                && caret->getBeat()->getText()->getText().isNotEmpty();
    }

    bool ChangeTextAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();

        if (c == nullptr || caret == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        auto& beat = *caret->getBeat();
        std::shared_ptr<UndoableMeasureGeneric> record;

        if (c->clear || c->text.isEmpty())
        {
            if (beat.getText() == nullptr)
                return false;

            record = UndoableMeasureGeneric::create (*getDocument());

            if (record == nullptr)
                return false;

            getMeasureManager()->removeText (beat);
        }
        else
        {
            if (beat.getText() != nullptr && beat.getText()->getText() == c->text)
                return false;

            record = UndoableMeasureGeneric::create (*getDocument());

            if (record == nullptr)
                return false;

            auto text = getSongFactory()->createScoreText (c->text);
            getMeasureManager()->removeText (beat);
            getMeasureManager()->setText (beat, text);
        }

        refreshCaret();
        updateViews (0);
        record->storeNewState (caret->getMeasure());
        c->undoRecord = record;
        markModified();
        return true;
    }
}
