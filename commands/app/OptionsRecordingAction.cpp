#include "commands/app/OptionsRecordingAction.h"

namespace pvl
{
    OptionsRecordingAction::OptionsRecordingAction (SongDoc* doc)
        : ActionBase (doc, "Audio Recording...", "action.options.audio.recording", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool OptionsRecordingAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
