#include "commands/app/SetLeftHandFretboardAction.h"

namespace pvl
{
    SetLeftHandFretboardAction::SetLeftHandFretboardAction (SongDoc* doc)
        : ActionBase (doc, "Left-hand fretboard", "Show left-hand fretboard", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool SetLeftHandFretboardAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
