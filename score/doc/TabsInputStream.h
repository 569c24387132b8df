#pragma once

#include "score/doc/InputStreamBase.h"
#include "score/doc/TabsStream.h"

namespace pvl
{
    /** Reads the native song file: accepts a zip archive whose "version.info" names a version
        from 3.00 to 3.10, and builds the song from its "the_song.dat" (or older "score.xml")
        document and the other entries the song reads for itself.

        The archive may start anywhere in the stream: it is read from the stream's position on.
        Every entry is read against a size limit, and the document's nesting depth is checked
        before it is parsed.
    */
    class TabsInputStream : public InputStreamBase,
                            public TabsStream
    {
    public:
        TabsInputStream();
        ~TabsInputStream() override;

        void attach (SongReadHandle& handle, const juce::String& path,
                     std::shared_ptr<juce::InputStream> stream) override;
        void finish() override;
        bool canRead() override;
        std::shared_ptr<Song> read() override;
        FileFormat getFileFormat() const override;

        /** Reads the text of "version.info" (up to its first zero byte) once per attach. */
        void readVersionInfo();

        /** The file's version text; empty until read. */
        const juce::String& getVersionText() const noexcept     { return fileVersionText; }

        /** The file's version as a number (300 for "3"), from the last canRead. */
        int getFileVersion() const noexcept                     { return fileVersion; }

        /** Reads a whole entry, refusing one whose stated or actual size passes the limit;
            false when the entry is missing, too large or cannot be read in full. */
        static bool readEntry (juce::ZipFile& archive, int index, juce::int64 maxBytes, juce::MemoryBlock& data);

    protected:
        /** The native check on the stream as it stands, without the template's name test. */
        bool canReadArchive();

    private:
        std::shared_ptr<Song> readSong();

        juce::String fileVersionText;
        int fileVersion = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabsInputStream)
    };
}
