#include "commands/app/TrackChannelRouteRightAction.h"

namespace pvl
{
    TrackChannelRouteRightAction::TrackChannelRouteRightAction (SongDoc* doc)
        : TrackInputModeAction (doc, "Play mono right channel", "Play mono right channel", actionId)
    {
    }
}
