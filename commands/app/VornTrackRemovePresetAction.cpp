#include "commands/app/VornTrackRemovePresetAction.h"

namespace pvl
{
    VornTrackRemovePresetAction::VornTrackRemovePresetAction (SongDoc* doc)
        : VornTrackSetPresetAction (doc, actionId, "Remove FX set", "Remove FX set")
    {
    }
}
