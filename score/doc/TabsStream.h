#pragma once

#include "score/doc/FileFormat.h"
#include "score/model/ModelXml.h"

#include <memory>

namespace pvl
{
    /** What the native song file's reader, template reader and writer share: the format, the
        version this program writes, the names of the archive's entries and their limits.

        The native song file is a zip archive: "version.info" (the version text and a zero
        byte) first, then the entries the song adds for its plug-in sets, backing audio and
        presets, and last "the_song.dat", the song's XML document ("Score") and a zero byte.
        Files of older versions keep the document in "score.xml".
    */
    class TabsStream
    {
    public:
        /** The deflate level of every entry written: fast, since songs are saved often. */
        static constexpr int compressionLevel = 1;

        /** The format version this program writes and the newest it reads. */
        static constexpr const char* versionText = "3.1";

        /** The oldest format version read, as a number (version × 100). */
        static constexpr int oldestReadableVersion = 300;

        /** The version from which backing audio belongs to the audio tracks rather than to the
            score tracks. */
        static constexpr int audioTracksVersion = 310;

        static constexpr const char* versionEntryName = "version.info";
        static constexpr const char* songEntryName = "the_song.dat";
        static constexpr const char* legacySongEntryName = "score.xml";

        /** The most bytes the song document may inflate to; a larger entry is refused rather
            than read into memory. */
        static constexpr juce::int64 maxSongEntryBytes = (juce::int64) 256 * 1024 * 1024;

        /** The most bytes of "version.info" that are looked at. */
        static constexpr int maxVersionEntryBytes = 4096;

        /** The deepest element nesting a song document may have; deeper documents are refused
            before parsing, which would otherwise recurse once per level. */
        static constexpr int maxXmlDepth = ModelXml::maxDocumentDepth;

        TabsStream();
        virtual ~TabsStream();

        /** The native format: "Quendra Sarn song", "song", native. */
        static FileFormat getNativeFormat();

        /** A version text as the number compared with the supported range: the text's value in
            single precision times 100, to the nearest integer (halves to even); 0 for a text
            that is no finite number in range. */
        static int versionToNumber (const juce::String& text);

    protected:
        std::shared_ptr<juce::InputStream> input;
        std::shared_ptr<juce::OutputStream> output;
    };
}
