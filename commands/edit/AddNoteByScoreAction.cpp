#include "commands/edit/AddNoteByScoreAction.h"

#include "commands/undo/UndoableMeasureGeneric.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureManager.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

namespace pvl
{
    AddNoteByScoreAction::AddNoteByScoreAction (SongDoc* doc)
        : EditActionBase (doc, "action.note.add.by.score", "action.note.add.by.score", actionId, actionFlags, juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys (0), 0))
    {
    }

    bool AddNoteByScoreAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getTrack() != nullptr && getDocument() != nullptr && ! getDocument()->isPlaying();
    }

    bool AddNoteByScoreAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // The notation view's note input makes the change: it posts a remove or an add of the
        // note at the caret's notation pitch, and that command is the one recorded. Without
        // that view (or outside pitch entry) the caret hands nothing on.
        const auto caret = getCaret();

        if (caret != nullptr && isEnabled() && ! caret->isOnCollapsedTrack() && caret->getBeat() != nullptr)
            caret->toggleNoteAtPitch();

        return false;
    }
}
