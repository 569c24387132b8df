#include "commands/app/RecorderToggleAction.h"

namespace pvl
{
    RecorderToggleAction::RecorderToggleAction (SongDoc* doc)
        : ActionBase (doc, "Start/Stop Recording", "Start/stop recording", actionId, actionFlags, juce::KeyPress ('r', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool RecorderToggleAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
