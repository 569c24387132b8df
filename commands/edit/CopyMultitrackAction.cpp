#include "commands/edit/CopyMultitrackAction.h"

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
    CopyMultitrackAction::CopyMultitrackAction (SongDoc* doc)
        : EditActionBase (doc, "Multitrack copy", "action.edit.copy.multitrack", actionId, actionFlags, juce::KeyPress ('c', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool CopyMultitrackAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool CopyMultitrackAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // The editor posts the plain command's context with the multitrack switch on.
        return false;
    }
}
