#include "commands/edit/MoveBeatsRightAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "commands/undo/UndoableTrackGeneric.h"
#include "score/doc/Caret.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SongManager.h"
#include "score/layout/TrackManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Voice.h"

namespace pvl
{
    MoveBeatsRightAction::MoveBeatsRightAction (SongDoc* doc)
        : EditActionBase (doc, "Move Beats Right", "action.beat.move-right", actionId, actionFlags, juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier), 0))
    {
    }

    bool MoveBeatsRightAction::isEnabled() const
    {
        return isCaretOnBeat();
    }

    bool MoveBeatsRightAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        const auto caret = getCaret();

        if (caret == nullptr || caret->getTrack() == nullptr || caret->getMeasure() == nullptr || caret->getBeat() == nullptr)
            return false;

        const auto& track = caret->getTrack();
        auto record = std::make_shared<UndoableTrackGeneric> (*getDocument(), track->getNumber());
        const auto length = caret->getBeat()->getDuration().getTicks();

        getSongManager()->getTrackManager().moveBeats (*track, caret->getMeasure()->getHeader()->getStart(),
                                                        caret->getBeat()->getStart(), length);
        refreshCaret();
        updateViews (0);
        record->storeNewState();
        editContext (context).undoRecord = record;
        markModified();
        return true;
    }
}
