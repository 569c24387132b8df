#include "score/doc/TabsInputStream.h"

#include "score/doc/FileFormatException.h"
#include "score/doc/SongReadHandle.h"
#include "score/layout/SongManager.h"
#include "score/model/AudioTrackData.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"
#include "score/model/Song.h"
#include "score/model/Track.h"

namespace pvl
{
    namespace
    {
        /** The zip archive that starts at the stream's current position; the stream must stay
            where it is while the archive is open. */
        struct ArchiveView
        {
            explicit ArchiveView (juce::InputStream& stream)
                : region (&stream, stream.getPosition(), -1, false),
                  archive (region)
            {
            }

            juce::SubregionStream region;
            juce::ZipFile archive;
        };
    }

    TabsInputStream::TabsInputStream() = default;
    TabsInputStream::~TabsInputStream() = default;

    void TabsInputStream::attach (SongReadHandle& handle, const juce::String& path,
                                  std::shared_ptr<juce::InputStream> stream)
    {
        InputStreamBase::attach (handle, path, stream);
        filePath = path;
        input = std::move (stream);
        fileVersionText.clear();
        fileVersion = 0;
    }

    void TabsInputStream::finish()
    {
        filePath.clear();
        input.reset();
    }

    FileFormat TabsInputStream::getFileFormat() const
    {
        return getNativeFormat();
    }

    //==============================================================================
    bool TabsInputStream::readEntry (juce::ZipFile& archive, int index, juce::int64 maxBytes, juce::MemoryBlock& data)
    {
        const auto* entry = archive.getEntry (index);

        if (entry == nullptr || entry->uncompressedSize < 0 || entry->uncompressedSize > maxBytes)
            return false;

        std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (index));

        if (stream == nullptr)
            return false;

        // The stated size is only a claim, and JUCE's streams would trust it: inflation runs
        // chunk by chunk and stops one chunk past the limit, so a lying entry cannot grow
        // beyond it, and an entry whose real size differs from its claim is corrupt.
        constexpr int chunkSize = 65536;
        juce::HeapBlock<char> chunk (chunkSize);
        juce::MemoryOutputStream out (data, false);
        juce::int64 total = 0;

        for (;;)
        {
            const auto numRead = stream->read (chunk, chunkSize);

            if (numRead <= 0)
                break;

            total += numRead;

            if (total > maxBytes)
                return false;

            out.write (chunk, (size_t) numRead);
        }

        out.flush();
        data.setSize ((size_t) out.getDataSize());
        return total == entry->uncompressedSize;
    }

    //==============================================================================
    void TabsInputStream::readVersionInfo()
    {
        if (fileVersionText.isNotEmpty() || input == nullptr)
            return;

        const auto start = input->getPosition();

        {
            ArchiveView view (*input);
            const auto index = view.archive.getIndexOfFileName (versionEntryName, false);

            if (index >= 0)
            {
                std::unique_ptr<juce::InputStream> stream (view.archive.createStreamForEntry (index));

                if (stream != nullptr)
                {
                    juce::MemoryBlock data;
                    stream->readIntoMemoryBlock (data, maxVersionEntryBytes);

                    const auto* bytes = static_cast<const char*> (data.getData());
                    size_t length = 0;

                    while (length < data.getSize() && bytes[length] != 0)
                        ++length;

                    if (juce::CharPointer_UTF8::isValidString (bytes, (int) length))
                        fileVersionText = juce::String::fromUTF8 (bytes, (int) length);
                }
            }
        }

        input->setPosition (start);
    }

    bool TabsInputStream::canRead()
    {
        return canReadArchive();
    }

    bool TabsInputStream::canReadArchive()
    {
        if (input == nullptr)
            return false;

        try
        {
            const auto start = input->getPosition();
            char magic[2] = {};
            const bool isZip = input->read (magic, 2) == 2 && magic[0] == 'P' && magic[1] == 'K';
            input->setPosition (start);

            if (! isZip)
                return false;

            readVersionInfo();

            if (fileVersionText.isEmpty())
                return false;

            fileVersion = versionToNumber (fileVersionText);
            return fileVersion >= oldestReadableVersion && fileVersion <= versionToNumber (versionText);
        }
        catch (...)
        {
            return false;
        }
    }

    //==============================================================================
    std::shared_ptr<Song> TabsInputStream::read()
    {
        try
        {
            return readSong();
        }
        catch (...)
        {
            throw FileFormatException ("Unable to read document");
        }
    }

    std::shared_ptr<Song> TabsInputStream::readSong()
    {
        if (! canRead())
            throw FileFormatException ("Unsupported Version");

        if (songManager == nullptr || songManager->getFactory() == nullptr)
            throw FileFormatException ("Unable to read document");

        ArchiveView view (*input);
        auto& archive = view.archive;

        auto index = archive.getIndexOfFileName (songEntryName, false);

        if (index < 0)
            index = archive.getIndexOfFileName (legacySongEntryName, false);

        if (index < 0)
            return {};

        juce::MemoryBlock data;

        if (! readEntry (archive, index, maxSongEntryBytes, data))
            throw FileFormatException ("Unable to read document");

        auto root = ModelXml::parseFromFileBytes (data.getData(), data.getSize(), maxXmlDepth);
        data.reset();

        if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("Score"))
            return {};

        auto& factory = *songManager->getFactory();
        auto song = factory.createSong();

        if (song == nullptr)
            return {};

        song->readXml (factory, &archive, *root);

        // Before 3.10 backing audio hung on the score tracks; it now belongs to the first
        // audio track, which every song has.
        if (fileVersion < audioTracksVersion)
        {
            std::shared_ptr<AudioTrackData> firstAudio;

            for (const auto& track : song->getScoreTracks())
            {
                if (track != nullptr && track->getAudioData() != nullptr)
                {
                    if (firstAudio == nullptr)
                        firstAudio = track->getAudioData();

                    track->setAudioData (nullptr);
                }
            }

            if (firstAudio != nullptr && ! song->getAudioTracks().empty())
                song->getAudioTracks().front()->setAudioData (firstAudio);
        }

        return song;
    }
}
