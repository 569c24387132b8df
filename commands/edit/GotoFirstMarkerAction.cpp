#include "commands/edit/GotoFirstMarkerAction.h"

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
    GotoFirstMarkerAction::GotoFirstMarkerAction (SongDoc* doc)
        : EditActionBase (doc, "First", "Goto first label", actionId, actionFlags, juce::KeyPress (juce::KeyPress::homeKey, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0))
    {
    }

    bool GotoFirstMarkerAction::isEnabled() const
    {
        const auto song = getSong();
        return song != nullptr && getSongManager()->hasMarkers (song.get());
    }

    bool GotoFirstMarkerAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        const auto song = getSong();

        if (song == nullptr)
            return false;

        const auto marker = getSongManager()->findFirstMarker (song.get());
        return marker != nullptr && goToMeasure (marker->getMeasure());
    }
}
