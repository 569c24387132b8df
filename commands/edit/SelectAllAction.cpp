#include "commands/edit/SelectAllAction.h"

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
    SelectAllAction::SelectAllAction (SongDoc* doc)
        : EditActionBase (doc, "Select All", "action.edit.select.all", actionId, actionFlags, juce::KeyPress ('a', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool SelectAllAction::isEnabled() const
    {
        const auto song = getSong();
        return song != nullptr && song->countMeasureHeaders() > 0;
    }

    // The selection it makes outlives the command.
    bool SelectAllAction::needsViewRefresh() const
    {
        return false;
    }

    bool SelectAllAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        if (getDocument() == nullptr)
            return false;

        getDocument()->selectAll();
        return true;
    }
}
