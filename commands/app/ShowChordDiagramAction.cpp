#include "commands/app/ShowChordDiagramAction.h"

namespace pvl
{
    ShowChordDiagramAction::ShowChordDiagramAction (SongDoc* doc)
        : ScoreSwitchActionBase (doc, "Chord diagrams", "Displays chord diagrams", actionId, actionFlags, DocEditorsHost::ScoreSwitch::chordDiagrams)
    {
    }
}
