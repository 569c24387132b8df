#include "commands/edit/ChangeKeySignAction.h"

#include "commands/undo/UndoableChangeKeySignature.h"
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
    ChangeKeySignAction::ChangeKeySignAction (SongDoc* doc)
        : EditActionBase (doc, "Key Signature...", "Key signature", actionId, actionFlags, juce::KeyPress ('k', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeKeySignAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getTrack() != nullptr
                && caret->getTrack()->getInstrument() != 0;
    }

    bool ChangeKeySignAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr)
            return false;

        // Keys index the accidental tables: 0 to 14, with the minor flag beside them.
        const int value = c->key;

        if ((value & ~Measure::minorKeyFlag) < 0 || (value & ~Measure::minorKeyFlag) > 14)
            return false;

        const auto segment = getTargetSegment();

        if (segment->headers.empty() || segment->trackSegments.empty())
            return false;

        auto record = std::make_shared<UndoableChangeKeySignature> (*getDocument(), value);
        record->collect (*segment, ! hasMeasureSelection());

        if (record->getOldValues().empty())
            return false;

        record->applyNewValue();
        updateViews (0);
        record->storeCaretAfter();
        c->undoRecord = record;

        markModified();
        return true;
    }
}
