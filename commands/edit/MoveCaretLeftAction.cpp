#include "commands/edit/MoveCaretLeftAction.h"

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
    MoveCaretLeftAction::MoveCaretLeftAction (SongDoc* doc)
        : EditActionBase (doc, "Prev beat", "Go to the previous beat", actionId, actionFlags, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys (0), 0))
    {
    }

    bool MoveCaretLeftAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        const auto caret = getCaret();
        const auto song = getSong();

        if (caret == nullptr || song == nullptr || caret->getTrack() == nullptr || caret->getMeasure() == nullptr)
            return true;

        const auto& track = caret->getTrack();
        const auto& measure = caret->getMeasure();
        const int number = measure->getHeader()->getNumber();

        if (getDocument()->isPlaying())
        {
            if (auto header = getSongManager()->findMeasureHeader (song.get(), number - 1))
                getDocument()->seekToMeasure (header, true);

            return true;
        }

        auto& measures = *getMeasureManager();
        const auto* beat = caret->getBeat();
        std::shared_ptr<Beat> target;

        if (beat != nullptr)
            target = measures.getLatestBeatBefore (measure->getBeats(), beat);

        if (target == nullptr)
        {
            if (auto previous = track->getMeasure (number - 2))
            {
                target = measures.getLatestBeat (previous->getBeats());

                if (target == nullptr)
                {
                    caret->setPositionLocked (track->getNumber(), previous->getHeader()->getStart(), caret->getStringNumber());
                    return true;
                }
            }
        }

        if (target != nullptr)
            caret->setPositionLocked (track->getNumber(), target->getStart(), caret->getStringNumber());

        return true;
    }
}
