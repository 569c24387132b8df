#include "commands/app/TrackExpandAllAction.h"

namespace pvl
{
    TrackExpandAllAction::TrackExpandAllAction (SongDoc* doc)
        : TrackCollapseExpandAllAction (doc, "Expand all tracks", "track.expand.all", actionId, actionFlags, false)
    {
    }
}
