#include "commands/app/ShowTablatureAction.h"

namespace pvl
{
    ShowTablatureAction::ShowTablatureAction (SongDoc* doc)
        : ScoreSwitchActionBase (doc, "Tablature", "Displays the tablature", actionId, actionFlags, DocEditorsHost::ScoreSwitch::tablature)
    {
    }
}
