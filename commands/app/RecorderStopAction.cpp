#include "commands/app/RecorderStopAction.h"

#include "score/doc/SongDoc.h"

namespace pvl
{
    RecorderStopAction::RecorderStopAction (SongDoc* doc)
        : ActionBase (doc, "Stop Recording", "Stop recording", actionId, actionFlags, juce::KeyPress ('r', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool RecorderStopAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }

    bool RecorderStopAction::isEnabled() const
    {
        return getDocument() != nullptr && getDocument()->isRecording();
    }
}
