#include "commands/app/CompactViewAction.h"

namespace pvl
{
    CompactViewAction::CompactViewAction (SongDoc* doc)
        : ScoreSwitchActionBase (doc, "action.layout.compact-view", "action.layout.compact-view", actionId, actionFlags, DocEditorsHost::ScoreSwitch::compactView)
    {
    }
}
