#include "commands/edit/ToggleScoreEditionModeAction.h"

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
    ToggleScoreEditionModeAction::ToggleScoreEditionModeAction (SongDoc* doc)
        : EditActionBase (doc, "Edit standard notation by mouse", "Edit standard music notation by mouse", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ToggleScoreEditionModeAction::isEnabled() const
    {
        return getDocument() != nullptr && (getDocument()->getViewStyleFlags() & 0x4) != 0;
    }

    bool ToggleScoreEditionModeAction::isChecked() const
    {
        return getDocument() != nullptr && (getDocument()->getViewStyleFlags() & 0x4) != 0 && (getDocument()->getEditFlags() & 4) != 0;
    }

    bool ToggleScoreEditionModeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        if (getDocument() == nullptr)
            return false;

        getDocument()->setEditFlags (getDocument()->getEditFlags() ^ 4, true);
        return true;
    }

    void ToggleScoreEditionModeAction::undo (const std::shared_ptr<ActionContextBase>&)
    {
        if (getDocument() != nullptr)
            getDocument()->setEditFlags (getDocument()->getEditFlags() ^ 4, true);
    }
}
