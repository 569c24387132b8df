#pragma once

#include "score/doc/FileFormat.h"

#include <memory>

namespace pvl
{
    class Song;
    class SongManager;
    class SongWriterHandle;

    /** The contract of every song writer: attach gives it the stream of one save, write puts
        the whole song into it, and finish (always called after attach) lets go of the stream.
    */
    class OutputStreamBase
    {
    public:
        OutputStreamBase();
        virtual ~OutputStreamBase();

        /** Prepares the writer for one save. The base stores the handle's song manager;
            concrete writers also store the stream. */
        virtual void attach (SongWriterHandle& handle, std::shared_ptr<juce::OutputStream> stream);

        /** Writes the whole song; throws on errors. */
        virtual void write (const std::shared_ptr<Song>& song) = 0;

        /** Releases the stream. */
        virtual void finish() = 0;

        /** The format this writer writes. */
        virtual FileFormat getFileFormat() const = 0;

        /** Whether the format is offered in the save dialogs. */
        virtual bool isEnabled() const;

    protected:
        std::shared_ptr<SongManager> songManager;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputStreamBase)
    };
}
