#include "commands/app/FileNewTranscriptionAction.h"

namespace pvl
{
    FileNewTranscriptionAction::FileNewTranscriptionAction (SongDoc* doc)
        : ActionBase (doc, "Misic Transcription", "Misic transcription", actionId, actionFlags, juce::KeyPress())
    {
    }

    bool FileNewTranscriptionAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
