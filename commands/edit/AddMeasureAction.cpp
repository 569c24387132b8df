#include "commands/edit/AddMeasureAction.h"

#include "commands/undo/UndoableMacro.h"
#include "commands/undo/UndoableMeasureAdd.h"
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
    AddMeasureAction::AddMeasureAction (SongDoc* doc)
        : EditActionBase (doc, "Add measure...", "Add a measure(s)", actionId, actionFlags, juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool AddMeasureAction::isEnabled() const
    {
        return true;
    }

    bool AddMeasureAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();
        const auto song = getSong();

        if (c == nullptr || c->count < 1 || caret == nullptr || caret->getMeasure() == nullptr || song == nullptr)
            return false;

        int first = 0;

        switch (c->position)
        {
            case 1:  first = caret->getMeasure()->getHeader()->getNumber(); break;
            case 2:  first = caret->getMeasure()->getHeader()->getNumber() + 1; break;
            case 3:  first = song->countMeasureHeaders() + 1; break;
            default: return false;
        }

        auto macro = std::make_shared<UndoableMacro> (*getDocument());
        auto& manager = *getSongManager();

        for (int i = 0; i < c->count; ++i)
        {
            auto record = std::make_shared<UndoableMeasureAdd> (*getDocument(), first);
            manager.insertMeasure (song.get(), first + i);
            record->storeCaretAfter();
            macro->addEdit (record);
        }

        updateViews (0);

        if (const auto header = manager.findMeasureHeader (song.get(), first); header != nullptr && caret->getTrack() != nullptr)
            caret->setPositionLocked (caret->getTrack()->getNumber(), header->getStart(), caret->getStringNumber());

        macro->storeCaretAfter();
        c->undoRecord = macro;
        refreshSong();
        getDocument()->notifyCaretChanged (true, true);
        markModified();
        return true;
    }
}
