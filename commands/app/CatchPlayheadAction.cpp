#include "commands/app/CatchPlayheadAction.h"

namespace pvl
{
    CatchPlayheadAction::CatchPlayheadAction (SongDoc* doc)
        : ScoreSwitchActionBase (doc, "Catch Playhead", "The visible section of a window follows the playhead during playback", actionId, actionFlags, DocEditorsHost::ScoreSwitch::catchPlayhead)
    {
    }
}
