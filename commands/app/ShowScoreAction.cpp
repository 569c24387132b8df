#include "commands/app/ShowScoreAction.h"

namespace pvl
{
    ShowScoreAction::ShowScoreAction (SongDoc* doc)
        : ScoreSwitchActionBase (doc, "Standard music notation", "Displays the standard music notation", actionId, actionFlags, DocEditorsHost::ScoreSwitch::notation)
    {
    }
}
