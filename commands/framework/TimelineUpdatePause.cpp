#include "commands/framework/TimelineUpdatePause.h"

namespace pvl
{
    TimelineUpdatePause::TimelineUpdatePause()
    {
        TrackTimeline::suspendUpdates (paused);
    }

    TimelineUpdatePause::~TimelineUpdatePause()
    {
        TrackTimeline::resumeUpdates (paused);
    }
}
