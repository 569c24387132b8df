#pragma once

#include "score/model/TrackTimeline.h"

namespace pvl
{
    /** Stops the update of every live track timeline for its lifetime and restarts them when it
        goes, so that no timeline reads the song while a command changes it. */
    class TimelineUpdatePause
    {
    public:
        TimelineUpdatePause();
        ~TimelineUpdatePause();

    private:
        TrackTimeline::TimelineList paused;

        JUCE_DECLARE_NON_COPYABLE (TimelineUpdatePause)
    };
}
