#include "commands/app/TrackCollapseAllAction.h"

namespace pvl
{
    TrackCollapseAllAction::TrackCollapseAllAction (SongDoc* doc)
        : TrackCollapseExpandAllAction (doc, "Collapse all tracks", "track.collapse.all", actionId, actionFlags, true)
    {
    }
}
