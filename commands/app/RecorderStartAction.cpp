#include "commands/app/RecorderStartAction.h"

#include "score/doc/SongDoc.h"

namespace pvl
{
    RecorderStartAction::RecorderStartAction (SongDoc* doc)
        : ActionBase (doc, "Start Audio Recording", "Start audio recording", actionId, actionFlags, juce::KeyPress ('r', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool RecorderStartAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }

    bool RecorderStartAction::isEnabled() const
    {
        return getDocument() != nullptr && ! getDocument()->isRecording();
    }
}
