#include "commands/edit/GotoPrevMarkerAction.h"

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
    GotoPrevMarkerAction::GotoPrevMarkerAction (SongDoc* doc)
        : EditActionBase (doc, "Previous", "Goto prev label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool GotoPrevMarkerAction::isEnabled() const
    {
        const auto song = getSong();
        return song != nullptr && getSongManager()->hasMarkers (song.get());
    }

    bool GotoPrevMarkerAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto song = getSong();

        if (song == nullptr || c == nullptr)
            return false;

        if (c->measureNumber < 1 || c->measureNumber > song->countMeasureHeaders())
            return false;

        const auto marker = getSongManager()->findPreviousMarker (song.get(), c->measureNumber);
        return marker != nullptr && goToMeasure (marker->getMeasure());
    }
}
