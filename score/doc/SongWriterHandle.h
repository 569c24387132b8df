#pragma once

#include "score/doc/FileFormat.h"

#include <memory>

namespace pvl
{
    class SongManager;
    class Song;

    /** What a document hands to the format registry to save one song: the song, the stream to
        write it to, and the requested format, of which only the name picks the writer.
    */
    class SongWriterHandle
    {
    public:
        SongWriterHandle();
        virtual ~SongWriterHandle();

        std::shared_ptr<SongManager> songManager;   ///< the document's song manager
        std::shared_ptr<Song> song;                 ///< the song to write
        std::shared_ptr<juce::OutputStream> stream; ///< set by the caller before the write
        FileFormat format;                          ///< the requested format

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongWriterHandle)
    };
}
