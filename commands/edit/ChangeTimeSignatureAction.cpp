#include "commands/edit/ChangeTimeSignatureAction.h"

#include "commands/undo/UndoableChangeTimeSignature.h"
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
    ChangeTimeSignatureAction::ChangeTimeSignatureAction (SongDoc* doc)
        : EditActionBase (doc, "Time Signature...", "Time signature", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool ChangeTimeSignatureAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeTimeSignatureAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr)
            return false;

        // A numerator of 0 would make empty measures, and the denominator is a note value.
        const int value = c->numerator;
        const int denominator = c->denominator;

        if (value < 1 || value > 32 || ! (denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8
                                             || denominator == 16 || denominator == 32))
            return false;

        const auto segment = getTargetSegment();

        if (segment->headers.empty() || segment->trackSegments.empty())
            return false;

        auto record = std::make_shared<UndoableChangeTimeSignature> (*getDocument(), value, denominator);
        record->collect (*segment, ! hasMeasureSelection());

        if (record->getOldValues().empty())
            return false;

        record->applyNewValue();
        updateViews (0);
        record->storeCaretAfter();
        c->undoRecord = record;
        refreshSong();
        markModified();
        return true;
    }
}
