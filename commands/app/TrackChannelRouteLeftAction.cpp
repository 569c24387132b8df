#include "commands/app/TrackChannelRouteLeftAction.h"

namespace pvl
{
    TrackChannelRouteLeftAction::TrackChannelRouteLeftAction (SongDoc* doc)
        : TrackInputModeAction (doc, "Play mono left channel", "Play mono left channel", actionId)
    {
    }
}
