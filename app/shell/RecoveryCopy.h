#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace pvl
{
    class SongDoc;

    /** The copy of the song with unsaved changes that a crash leaves behind for the next start.

        While the current song has unsaved changes, the message thread writes it in the program's
        own format to one file in the private folder ("temp_<hex>.crash_restore"), as soon as the
        changes are seen and then at most every 30 seconds; once the song is saved or closed the
        copy goes. The document itself is left alone: its file, name, changed flag and the recent
        lists stay as they are. The file's name is chosen once, before anything crashes, so that
        the crash reporter knows where to look; a restarted program opens the copy untitled and
        modified and deletes it.

        Owned by the app-global object. Message thread.
    */
    class RecoveryCopy final : private juce::Timer
    {
    public:
        /** The least time between two copies of a song that keeps changing. */
        static constexpr int minimumIntervalMs = 30000;

        /** How often the song is looked at. */
        static constexpr int checkIntervalMs = 1000;

        /** Answers the document whose changes are kept (may be null). */
        using DocumentSource = std::function<std::shared_ptr<SongDoc>()>;

        /** Keeps copies in the given file; starts looking at once. */
        RecoveryCopy (const juce::File& copyFile, DocumentSource currentDocument);

        /** An orderly end: the copy goes. */
        ~RecoveryCopy() override;

        /** A new name for a copy in the folder: "temp_", random hexadecimal digits, ".crash_restore". */
        static juce::File makeFileIn (const juce::File& folder);

        /** Writes the document's song to the file in the program's own format, all at once,
            without touching the document; an empty text on success, else the error. */
        static juce::String write (SongDoc& document, const juce::File& file);

        /** Brings the copy in line with the current song now (what the timer does). */
        void update();

        /** The copy's file (it exists only while there is something to recover). */
        const juce::File& getFile() const noexcept          { return file; }

    private:
        void timerCallback() override                       { update(); }
        void remove();

        const juce::File file;
        DocumentSource currentDocument;
        std::weak_ptr<SongDoc> copiedDocument;
        std::int64_t lastWriteMs = 0;
        bool written = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecoveryCopy)
    };
}
