#pragma once

#include "score/doc/FileFormat.h"

#include <memory>

namespace pvl
{
    class Song;
    class SongManager;
    struct SongReadHandle;

    /** The contract of every song reader. The format registry keeps one reader per format and
        uses it for every file: attach prepares it for one file, canRead looks at the content
        without consuming it, read builds the song, and finish (always called after attach, on
        success, refusal and error) lets go of the file.
    */
    class InputStreamBase
    {
    public:
        InputStreamBase();
        virtual ~InputStreamBase();

        /** Prepares the reader for one file. The base stores the handle's song manager;
            concrete readers also store the path and the stream and forget the earlier file. */
        virtual void attach (SongReadHandle& handle, const juce::String& path,
                             std::shared_ptr<juce::InputStream> stream);

        /** Releases the stream and the path. */
        virtual void finish() = 0;

        /** True when the content at the stream's position is this reader's format. Never
            throws, and leaves the stream where it found it. */
        virtual bool canRead() = 0;

        /** The song read from the stream, or empty when the content is not usable; throws on
            errors. */
        virtual std::shared_ptr<Song> read() = 0;

        /** The format this reader reads. */
        virtual FileFormat getFileFormat() const = 0;

        /** Whether the format is offered in the open dialog. */
        virtual bool isEnabled() const;

    protected:
        juce::String filePath;
        std::shared_ptr<SongManager> songManager;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputStreamBase)
    };
}
