#include "commands/edit/ToggleEditingModeAction.h"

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
    ToggleEditingModeAction::ToggleEditingModeAction (SongDoc* doc)
        : EditActionBase (doc, "Enable editing", "action.layout.toggle-editing-mode", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ToggleEditingModeAction::isEnabled() const
    {
        return true;
    }

    bool ToggleEditingModeAction::isChecked() const
    {
        return getDocument() != nullptr && getDocument()->isEditingEnabled();
    }

    bool ToggleEditingModeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        if (getDocument() == nullptr)
            return false;

        getDocument()->toggleEditingMode();
        markModified();
        return true;
    }

    void ToggleEditingModeAction::undo (const std::shared_ptr<ActionContextBase>&)
    {
        if (getDocument() != nullptr)
            getDocument()->toggleEditingMode();

        markModified();
    }
}
