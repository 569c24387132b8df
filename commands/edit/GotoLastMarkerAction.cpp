#include "commands/edit/GotoLastMarkerAction.h"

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
    GotoLastMarkerAction::GotoLastMarkerAction (SongDoc* doc)
        : EditActionBase (doc, "Last", "Goto last label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::endKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool GotoLastMarkerAction::isEnabled() const
    {
        const auto song = getSong();
        return song != nullptr && getSongManager()->hasMarkers (song.get());
    }

    bool GotoLastMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        const auto song = getSong();

        if (song == nullptr)
            return false;

        const auto marker = getSongManager()->findLastMarker (song.get());
        return marker != nullptr && goToMeasure (marker->getMeasure());
    }
}
