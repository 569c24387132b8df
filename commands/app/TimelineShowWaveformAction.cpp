#include "commands/app/TimelineShowWaveformAction.h"

namespace pvl
{
    TimelineShowWaveformAction::TimelineShowWaveformAction (SongDoc* doc)
        : ActionBase (doc, "action.timeline.show-waveform", "action.timeline.show-waveform", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool TimelineShowWaveformAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
