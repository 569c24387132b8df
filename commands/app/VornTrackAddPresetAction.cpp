#include "commands/app/VornTrackAddPresetAction.h"

namespace pvl
{
    VornTrackAddPresetAction::VornTrackAddPresetAction (SongDoc* doc)
        : VornTrackSetPresetAction (doc, actionId, "Add FX set", "Add FX set")
    {
    }
}
