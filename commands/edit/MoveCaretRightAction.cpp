#include "commands/edit/MoveCaretRightAction.h"

#include "commands/undo/UndoableMeasureAdd.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

namespace pvl
{
    MoveCaretRightAction::MoveCaretRightAction (SongDoc* doc)
        : EditActionBase (doc, "Next beat", "Go to the next beat", actionId, actionFlags, juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys (0), 0))
    {
        setRefreshesSong (true);
    }

    bool MoveCaretRightAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (auto* c = dynamic_cast<EditActionContext*> (context.get()); c != nullptr && c->undoRecord != nullptr)
        {
            c->undoRecord->redo();
            refreshSong();
            markModified();
            return true;
        }

        const auto caret = getCaret();
        const auto song = getSong();

        if (caret == nullptr || song == nullptr || caret->getTrack() == nullptr || caret->getMeasure() == nullptr)
            return false;

        const auto track = caret->getTrack();
        const auto measure = caret->getMeasure();
        const int number = measure->getHeader()->getNumber();

        if (getDocument()->isPlaying())
        {
            if (auto header = getSongManager()->findMeasureHeader (song.get(), number + 1))
                getDocument()->seekToMeasure (header, true);

            return false;
        }

        auto& measures = *getMeasureManager();
        const auto* beat = caret->getBeat();
        std::shared_ptr<Beat> target;

        if (beat != nullptr)
            target = measures.getNextBeat (measure->getBeats(), beat);

        if (target == nullptr)
        {
            if (auto next = track->getMeasure (number))
            {
                const auto first = getEarliestBeat (next->getBeats());
                caret->setPositionLocked (track->getNumber(), first != nullptr ? first->getStart() : next->getHeader()->getStart(),
                                          caret->getStringNumber());
                getDocument()->notifyCaretChanged (true, true);
                return false;
            }
        }
        else
        {
            caret->setPositionLocked (track->getNumber(), target->getStart(), caret->getStringNumber());
            getDocument()->notifyCaretChanged (true, true);
            return false;
        }

        if (beat == nullptr)
        {
            getDocument()->notifyCaretChanged (true, true);
            return false;
        }

        // The end of the track: the song grows by a measure, when it may be edited.
        if (! getDocument()->isEditingEnabled() || track->isLocked())
            return false;

        const int newNumber = song->countMeasureHeaders() + 1;
        auto record = std::make_shared<UndoableMeasureAdd> (*getDocument(), newNumber);
        getSongManager()->insertMeasure (song.get(), newNumber);

        if (auto added = track->getMeasure (newNumber - 1))
            caret->setPositionLocked (track->getNumber(), added->getHeader()->getStart(), caret->getStringNumber());

        record->storeCaretAfter();
        editContext (context).undoRecord = record;
        refreshSong();
        markModified();
        return true;
    }
}
