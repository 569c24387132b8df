#include "DocTestSupport.h"

#include "score/doc/FileFormatException.h"
#include "score/doc/SongWriterHandle.h"
#include "score/doc/TabsInputStream.h"
#include "score/doc/TabsOutputStream.h"
#include "score/model/RichSongBuilder.h"
#include "score/model/SongEquality.h"
#include "support/TestHelpers.h"

namespace pvl::test
{
    // Named rather than anonymous: the tests derived from the fixture have linkage.
    namespace native_song_file_test
    {
        class NativeSongFileTest : public ::testing::Test
        {
        protected:
            std::shared_ptr<SongFactory> factory = std::make_shared<SongFactory>();
            std::shared_ptr<SongManager> manager = std::make_shared<SongManager> (factory);
            FileFormatManager registry;

            juce::MemoryBlock writeNative (const std::shared_ptr<Song>& song)
            {
                auto out = std::make_shared<juce::MemoryOutputStream>();
                SongWriterHandle handle;
                handle.songManager = manager;
                handle.song = song;
                handle.stream = out;
                handle.format = TabsStream::getNativeFormat();
                registry.write (handle);
                return out->getMemoryBlock();
            }

            ReadOutcome readBytes (const juce::MemoryBlock& data)
            {
                return readThroughRegistry (registry, manager, std::make_shared<juce::MemoryInputStream> (data, true));
            }

            ReadOutcome readFile (const juce::String& fileName, const juce::MemoryBlock& data)
            {
                const auto file = makeTempFolder ("native").getChildFile (fileName);
                file.replaceWithData (data.getData(), data.getSize());
                return readThroughRegistry (registry, manager, std::make_shared<juce::FileInputStream> (file),
                                            file.getFullPathName());
            }
        };

        /** Sets the stated uncompressed size of an entry in the archive's central directory,
            which is where zip readers take it from. */
        void patchStatedSize (juce::MemoryBlock& archive, const juce::String& entryName, juce::uint32 size)
        {
            auto* bytes = static_cast<juce::uint8*> (archive.getData());
            const auto name = entryName.toStdString();

            for (size_t i = 0; i + 46 + name.size() <= archive.getSize(); ++i)
            {
                if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x02014b50
                     && std::memcmp (bytes + i + 46, name.data(), name.size()) == 0)
                {
                    for (int b = 0; b < 4; ++b)
                        bytes[i + 24 + (size_t) b] = (juce::uint8) (size >> (8 * b));
                    return;
                }
            }

            FAIL() << "no directory entry " << name;
        }
    }
    using namespace native_song_file_test;

    TEST_F (NativeSongFileTest, RichSongSurvivesTheArchiveAndTheArchiveHasItsLayout)
    {
        auto song = RichSongBuilder (*factory).build();
        makeCanonical (*song);
        const auto archive = writeNative (song);

        const auto names = listEntries (archive);
        ASSERT_GE (names.size(), 2);
        EXPECT_EQ (names[0], "version.info");
        EXPECT_EQ (names[names.size() - 1], "the_song.dat");
        EXPECT_TRUE (names.contains ("plg_set_list.dat"));

        const auto version = readArchiveEntry (archive, "version.info");
        EXPECT_EQ (version, juce::MemoryBlock ("3.1", 4));

        const auto document = readArchiveEntry (archive, "the_song.dat");
        ASSERT_GT (document.getSize(), 2u);
        const auto* text = static_cast<const char*> (document.getData());
        EXPECT_EQ (text[document.getSize() - 1], 0);
        EXPECT_NE (text[document.getSize() - 2], 0);
        EXPECT_TRUE (juce::String (text).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

        const auto outcome = readBytes (archive);
        ASSERT_TRUE (outcome.song != nullptr) << outcome.error;
        EXPECT_EQ (outcome.format.getName(), "Quendra Sarn song");
        EXPECT_TRUE (outcome.format.isNative());
        EXPECT_TRUE (songsEqual (*song, *outcome.song));
    }

    TEST_F (NativeSongFileTest, ArchivesAreAcceptedOrRefusedByVersionNameAndContent)
    {
        const auto score = bytesOf (minimalScoreText());
        const auto withVersion = [&] (const juce::MemoryBlock& version) {
            return buildArchive ({ { "version.info", version }, { "the_song.dat", score } });
        };

        auto junkFirst = bytesOf ("not a zip at all", false);
        junkFirst.append (withVersion (bytesOf ("3.1")).getData(), withVersion (bytesOf ("3.1")).getSize());

        auto garbageAfterZero = bytesOf ("3.1");
        garbageAfterZero.append ("\xff\xfe junk", 7);

        juce::String deepText ("<Score>");
        for (int i = 0; i < 5000; ++i)
            deepText << "<a>";

        auto oversized = withVersion (bytesOf ("3.1"));
        patchStatedSize (oversized, "the_song.dat", 0x20000000u);

        struct Case
        {
            const char* name;
            const char* fileName;
            juce::MemoryBlock data;
            const char* expectedError;     // empty: the song is read
            const char* expectedFormat;
        };

        const std::vector<Case> cases {
            { "version 3",                 "a.song", withVersion (bytesOf ("3")),    "", "Quendra Sarn song" },
            { "version 3.10",              "a.song", withVersion (bytesOf ("3.10")), "", "Quendra Sarn song" },
            { "garbage after the zero",    "a.song", withVersion (garbageAfterZero), "", "Quendra Sarn song" },
            { "version without zero",      "a.song", withVersion (bytesOf ("3.05", false)), "", "Quendra Sarn song" },
            { "version 3.2",               "a.song", withVersion (bytesOf ("3.2")),  "Unsupported file format", "" },
            { "version 2.9",               "a.song", withVersion (bytesOf ("2.9")),  "Unsupported file format", "" },
            { "empty version",             "a.song", withVersion (bytesOf ("")),     "Unsupported file format", "" },
            { "version text not a number", "a.song", withVersion (bytesOf ("1e99")), "Unsupported file format", "" },
            { "no version entry",          "a.song", buildArchive ({ { "the_song.dat", score } }), "Unsupported file format", "" },
            { "leading junk",              "a.song", junkFirst,                      "Unsupported file format", "" },
            { "not a zip",                 "a.song", bytesOf ("PK but nothing more"), "Unsupported file format", "" },
            { "legacy score.xml only",     "a.song", buildArchive ({ { "version.info", bytesOf ("3.0") }, { "score.xml", score } }), "", "Quendra Sarn song" },
            { "no song document",          "a.song", buildArchive ({ { "version.info", bytesOf ("3.1") } }), "Unsupported file format", "" },
            { "root in other case",        "a.song", buildArchive ({ { "version.info", bytesOf ("3.1") }, { "the_song.dat", bytesOf (minimalScoreText ("SCORE")) } }), "", "Quendra Sarn song" },
            { "other root",                "a.song", buildArchive ({ { "version.info", bytesOf ("3.1") }, { "the_song.dat", bytesOf (minimalScoreText ("Song")) } }), "Unsupported file format", "" },
            { "broken XML",                "a.song", buildArchive ({ { "version.info", bytesOf ("3.1") }, { "the_song.dat", bytesOf ("plain text, no markup") } }), "Unsupported file format", "" },
            { "nesting too deep",          "a.song", buildArchive ({ { "version.info", bytesOf ("3.1") }, { "the_song.dat", bytesOf (deepText) } }), "Unsupported file format", "" },
            { "invalid UTF-8",             "a.song", buildArchive ({ { "version.info", bytesOf ("3.1") }, { "the_song.dat", juce::MemoryBlock ("<Score a=\"\xc3\"/>", 15) } }), "Unsupported file format", "" },
            { "oversized entry",           "a.song", oversized,                      "Failed to read document", "" },
            { "template in capitals",      "a.TMPL", withVersion (bytesOf ("3.1")),  "", "doc template" },
            { "template named as a song",  "t.song", withVersion (bytesOf ("3.1")),  "", "Quendra Sarn song" },
            { "template of a bad version", "a.tmpl", withVersion (bytesOf ("3.2")),  "Unsupported file format", "" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto outcome = readFile (c.fileName, c.data);
            EXPECT_EQ (outcome.error, juce::String (c.expectedError));
            EXPECT_EQ (outcome.song != nullptr, juce::String (c.expectedError).isEmpty());
            EXPECT_EQ (outcome.format.getName(), juce::String (c.expectedFormat));

            if (outcome.song != nullptr)
            {
                EXPECT_EQ (outcome.format.isNative(), juce::String (c.expectedFormat) == "Quendra Sarn song");
            }
        }
    }

    TEST_F (NativeSongFileTest, ArchiveIsReadFromTheStreamPositionOn)
    {
        // Readers are handed a stream whose archive starts where the stream stands; the
        // offsets inside the archive count from there.
        auto data = bytesOf ("leading bytes that belong to something else", false);
        const auto prefix = (juce::int64) data.getSize();
        const auto archive = writeNative (RichSongBuilder (*factory).build());
        data.append (archive.getData(), archive.getSize());

        auto stream = std::make_shared<juce::MemoryInputStream> (data, true);
        stream->setPosition (prefix);
        const auto outcome = readThroughRegistry (registry, manager, stream);
        ASSERT_TRUE (outcome.song != nullptr) << outcome.error;
        EXPECT_TRUE (outcome.format.isNative());
    }

    TEST (NativeSongEntries, InflationStopsAtTheLimitWhateverTheEntryClaims)
    {
        juce::MemoryBlock zeros (100000, true);
        auto archive = buildArchive ({ { "big", zeros } });
        patchStatedSize (archive, "big", 10);

        juce::MemoryInputStream in (archive, false);
        juce::ZipFile zip (in);
        juce::MemoryBlock data;
        EXPECT_FALSE (TabsInputStream::readEntry (zip, 0, 1000, data));
        EXPECT_LE (data.getSize(), 1000u);

        // Within the limit, a size that differs from the claim marks a corrupt entry.
        EXPECT_FALSE (TabsInputStream::readEntry (zip, 0, 200000, data));

        patchStatedSize (archive, "big", 100000);
        juce::MemoryInputStream honestIn (archive, false);
        juce::ZipFile honest (honestIn);
        EXPECT_TRUE (TabsInputStream::readEntry (honest, 0, 200000, data));
        EXPECT_EQ (data.getSize(), 100000u);
    }

    TEST (NativeSongVersions, VersionTextsBecomeHundredths)
    {
        EXPECT_EQ (TabsStream::versionToNumber ("3"), 300);
        EXPECT_EQ (TabsStream::versionToNumber ("3.1"), 310);
        EXPECT_EQ (TabsStream::versionToNumber ("3.10"), 310);
        EXPECT_EQ (TabsStream::versionToNumber ("3.05"), 305);
        EXPECT_EQ (TabsStream::versionToNumber ("3.2"), 320);
        EXPECT_EQ (TabsStream::versionToNumber ("2.9"), 290);
        EXPECT_EQ (TabsStream::versionToNumber ("x"), 0);
        EXPECT_EQ (TabsStream::versionToNumber ("1e40"), 0);
    }
}
