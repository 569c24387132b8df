#include "commands/app/VornTrackEditPresetAction.h"

namespace pvl
{
    VornTrackEditPresetAction::VornTrackEditPresetAction (SongDoc* doc)
        : VornTrackSetPresetAction (doc, actionId, "Edit FX set", "Edit FX set")
    {
    }
}
