#include "commands/edit/RemoveMarkerAction.h"

#include "commands/undo/UndoableChangeMarker.h"
#include "commands/undo/UndoableMacro.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"

namespace pvl
{
    RemoveMarkerAction::RemoveMarkerAction (SongDoc* doc)
        : EditActionBase (doc, "Delete...", "Delete label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool RemoveMarkerAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getMeasure()->getHeader()->getMarker() != nullptr;
    }

    bool RemoveMarkerAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto song = getSong();

        if (c == nullptr || song == nullptr || c->measureNumber < 1 || c->measureNumber > song->countMeasureHeaders())
            return false;

        if (redoRecorded (*context))
            return true;

        auto record = std::make_shared<UndoableChangeMarker> (*getDocument(), c->measureNumber);

        if (! getSongManager()->removeMarker (song.get(), c->measureNumber))
            return false;

        updateViews (0);
        record->storeNewState();
        c->undoRecord = record;
        markModified();
        return true;
    }
}
