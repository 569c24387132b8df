#include "commands/app/ShowChordDiagramAction.h"

namespace pvl
{
    ShowChordDiagramAction::ShowChordDiagramAction (SongDoc* doc)
        : ActionBase (doc, "Chord diagrams", "Displays chord diagrams", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ShowChordDiagramAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
