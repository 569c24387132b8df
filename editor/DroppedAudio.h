#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pvl
{
    class SongDoc;

    /** Hands an audio file dropped onto a song view to the command that makes it the song's
        backing audio. The drop handling returns first: the work is posted to the message thread
        and done there only when the document still exists and is still the application's
        current one, so that a drop followed by a switch to another document changes neither.
        Open dialogs are closed before the command runs.

        Message thread.
    */
    class DroppedAudio
    {
    public:
        /** Posts the task for the document (nothing when it has gone) and the file's path. */
        static void post (const std::weak_ptr<SongDoc>& document, const juce::String& path);

        /** The posted step: closes every modal component (result 0) and runs the add-audio
            command with the path, when the document is the current one. Answers whether it ran. */
        static bool run (const std::shared_ptr<SongDoc>& document, const juce::String& path);

    private:
        DroppedAudio() = delete;
    };
}
