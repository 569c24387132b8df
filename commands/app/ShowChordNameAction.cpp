#include "commands/app/ShowChordNameAction.h"

namespace pvl
{
    ShowChordNameAction::ShowChordNameAction (SongDoc* doc)
        : ScoreSwitchActionBase (doc, "Chord names", "Displays chord names", actionId, actionFlags, DocEditorsHost::ScoreSwitch::chordNames)
    {
    }
}
