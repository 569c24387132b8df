#include "commands/app/TrackChannelRouteNormalAction.h"

namespace pvl
{
    TrackChannelRouteNormalAction::TrackChannelRouteNormalAction (SongDoc* doc)
        : TrackInputModeAction (doc, "Play stereo audio", "Play stereo audio", actionId)
    {
    }
}
