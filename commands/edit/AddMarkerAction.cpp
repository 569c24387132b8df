#include "commands/edit/AddMarkerAction.h"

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
    AddMarkerAction::AddMarkerAction (SongDoc* doc)
        : EditActionBase (doc, "Add...", "Add label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool AddMarkerAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool AddMarkerAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto song = getSong();

        if (c == nullptr || song == nullptr || c->measureNumber < 1 || c->measureNumber > song->countMeasureHeaders())
            return false;

        if (redoRecorded (*context))
            return true;

        auto record = std::make_shared<UndoableChangeMarker> (*getDocument(), c->measureNumber);

        if (! getSongManager()->setMarker (song.get(), c->measureNumber, c->letter, c->text, c->colour))
            return false;

        updateViews (0);
        record->storeNewState();
        c->undoRecord = record;
        markModified();
        return true;
    }
}
