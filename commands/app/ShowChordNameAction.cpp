#include "commands/app/ShowChordNameAction.h"

namespace pvl
{
    ShowChordNameAction::ShowChordNameAction (SongDoc* doc)
        : ActionBase (doc, "Chord names", "Displays chord names", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool ShowChordNameAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
