#include "commands/edit/ToggleNaturalKeyAction.h"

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
    ToggleNaturalKeyAction::ToggleNaturalKeyAction (SongDoc* doc)
        : EditActionBase (doc, "action.edit.toggle-natural-key", "action.edit.toggle-natural-key", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ToggleNaturalKeyAction::isEnabled() const
    {
        return true;
    }

    bool ToggleNaturalKeyAction::isChecked() const
    {
        return getDocument() != nullptr && (getDocument()->getEditFlags() & 1) != 0;
    }

    bool ToggleNaturalKeyAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        if (getDocument() == nullptr)
            return false;

        getDocument()->setEditFlags (getDocument()->getEditFlags() ^ 1, true);
        return true;
    }

    void ToggleNaturalKeyAction::undo (const std::shared_ptr<ActionContextBase>&)
    {
        if (getDocument() != nullptr)
            getDocument()->setEditFlags (getDocument()->getEditFlags() ^ 1, true);
    }
}
