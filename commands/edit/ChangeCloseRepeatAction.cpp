#include "commands/edit/ChangeCloseRepeatAction.h"

#include "commands/undo/UndoableChangeCloseRepeat.h"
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
    ChangeCloseRepeatAction::ChangeCloseRepeatAction (SongDoc* doc)
        : EditActionBase (doc, "Closing repeat...", "Closing repeat", actionId, actionFlags, juce::KeyPress (']', juce::ModifierKeys (0), 0))
    {
        setRefreshesSong (true);
    }

    bool ChangeCloseRepeatAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeCloseRepeatAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getMeasure()->getHeader()->getCloseRepeat() > 0;
    }

    bool ChangeCloseRepeatAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();
        const auto song = getSong();

        if (c == nullptr || song == nullptr || caret == nullptr || caret->getMeasure() == nullptr || c->count < 0)
            return false;

        if (c->measureNumber < 1)
            c->measureNumber = caret->getMeasure()->getHeader()->getNumber();

        const auto header = getSongManager()->findMeasureHeader (song.get(), c->measureNumber);

        if (header == nullptr || header->getCloseRepeat() == c->count)
            return false;

        auto record = std::make_shared<UndoableChangeCloseRepeat> (*getDocument(), c->measureNumber, c->count);
        header->setCloseRepeat (c->count);
        updateViews (0);
        record->storeCaretAfter();
        c->undoRecord = record;
        refreshSong();
        markModified();
        return true;
    }
}
