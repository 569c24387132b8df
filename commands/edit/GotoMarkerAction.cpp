#include "commands/edit/GotoMarkerAction.h"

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
    GotoMarkerAction::GotoMarkerAction (SongDoc* doc)
        : EditActionBase (doc, "Go To", "Goto the selected label", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool GotoMarkerAction::isEnabled() const
    {
        const auto song = getSong();
        return song != nullptr && getSongManager()->hasMarkers (song.get());
    }

    bool GotoMarkerAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto song = getSong();

        if (song == nullptr || c == nullptr)
            return false;

        return goToMeasure (c->measureNumber);
    }
}
