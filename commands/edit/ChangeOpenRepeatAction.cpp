#include "commands/edit/ChangeOpenRepeatAction.h"

#include "commands/undo/UndoableChangeOpenRepeat.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    ChangeOpenRepeatAction::ChangeOpenRepeatAction (SongDoc* doc)
        : EditActionBase (doc, "Opening repeat", "action.measure.change-open-repeat", actionId, actionFlags, juce::KeyPress ('[', juce::ModifierKeys (0), 0))
    {
        setRefreshesSong (true);
    }

    bool ChangeOpenRepeatAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeOpenRepeatAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getMeasure()->getHeader()->isOpenRepeat();
    }

    bool ChangeOpenRepeatAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();
        const auto song = getSong();

        if (c == nullptr || song == nullptr)
            return false;

        if (c->measureNumber < 1)
        {
            if (caret == nullptr || caret->getMeasure() == nullptr)
                return false;

            c->measureNumber = caret->getMeasure()->getHeader()->getNumber();
        }

        const auto header = getSongManager()->findMeasureHeader (song.get(), c->measureNumber);

        if (header == nullptr)
            return false;

        auto record = std::make_shared<UndoableChangeOpenRepeat> (*getDocument(), c->measureNumber);
        header->setOpenRepeat (! header->isOpenRepeat());
        updateViews (0);
        record->storeCaretAfter();
        c->undoRecord = record;
        refreshSong();
        markModified();
        return true;
    }
}
