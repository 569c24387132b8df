#pragma once

#include "score/doc/FileFormat.h"

#include <memory>

namespace pvl
{
    class SongManager;
    class Song;

    /** What a document hands to the format registry to load one file: the song manager the
        readers build with, the stream at the first byte of the file and the file's path. On
        return it holds the song and the format of the reader that accepted the content.
    */
    struct SongReadHandle
    {
        std::shared_ptr<SongManager> songManager;   ///< readers reach the song factory through it
        std::shared_ptr<Song> song;                 ///< empty on entry; the result
        std::shared_ptr<juce::InputStream> stream;  ///< positioned at the first byte of the file
        FileFormat format;                          ///< empty on entry; the accepting reader's on return
        juce::String filePath;                      ///< full path of the opened file
    };
}
