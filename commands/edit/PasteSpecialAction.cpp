#include "commands/edit/PasteSpecialAction.h"

#include "commands/edit/MeasureTransferable.h"
#include "commands/undo/UndoableMacro.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    PasteSpecialAction::PasteSpecialAction (SongDoc* doc)
        : EditActionBase (doc, "Special paste...", "Special paste", actionId, actionFlags, juce::KeyPress ('v', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool PasteSpecialAction::isEnabled() const
    {
        return getDocument() != nullptr && getDocument()->getMeasureClipboard() != nullptr;
    }

    bool PasteSpecialAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr || getDocument() == nullptr)
            return false;

        const auto content = getDocument()->getMeasureClipboard();

        if (content == nullptr)
            return false;

        content->setCopies (c->copies);
        content->setMode (c->replace ? MeasureTransferable::replaceMode : MeasureTransferable::insertMode);
        const auto record = content->paste();

        if (record == nullptr)
            return false;

        c->undoRecord = record;
        refreshSong();
        updateViews (0);
        markModified();
        return true;
    }
}
