#include "commands/edit/EditMarkerAction.h"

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
    EditMarkerAction::EditMarkerAction (SongDoc* doc)
        : EditActionBase (doc, "Edit...", "Edit label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::F6Key, juce::ModifierKeys (juce::ModifierKeys::altModifier), 0))
    {
    }

    bool EditMarkerAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getMeasure()->getHeader()->getMarker() != nullptr;
    }

    bool EditMarkerAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto song = getSong();

        if (c == nullptr || song == nullptr)
            return false;

        auto& manager = *getSongManager();
        auto macro = std::make_shared<UndoableMacro> (*getDocument());

        if (c->oldMeasureNumber != c->newMeasureNumber && c->oldMeasureNumber != -1
             && manager.getMarker (song.get(), c->oldMeasureNumber) != nullptr)
        {
            auto record = std::make_shared<UndoableChangeMarker> (*getDocument(), c->oldMeasureNumber);
            manager.removeMarker (song.get(), c->oldMeasureNumber);
            record->storeNewState();
            macro->addEdit (record);
        }

        if (c->newMeasureNumber > 0)
        {
            auto record = std::make_shared<UndoableChangeMarker> (*getDocument(), c->newMeasureNumber);

            if (manager.setMarker (song.get(), c->newMeasureNumber, c->letter, c->text, c->colour))
            {
                record->storeNewState();
                macro->addEdit (record);
            }
        }

        if (macro->isEmpty())
            return false;

        updateViews (0);
        macro->storeCaretAfter();
        c->undoRecord = macro;
        markModified();
        return true;
    }
}
