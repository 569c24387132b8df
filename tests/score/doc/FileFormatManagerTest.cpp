#include "DocTestSupport.h"

#include "score/doc/FileFormatException.h"
#include "score/doc/InputStreamBase.h"
#include "score/doc/LoadingCanceledByUserException.h"
#include "score/doc/OutputStreamBase.h"
#include "score/doc/SongWriterHandle.h"
#include "score/model/Song.h"

namespace pvl::test
{
    // Named rather than anonymous: the tests derived from the fixture have linkage.
    namespace file_format_manager_test
    {
        /** A reader that accepts content starting with its magic text, and records its calls. */
        class ScriptedReader : public InputStreamBase
        {
        public:
            enum class Reading { song, nothing, fails, cancels };

            ScriptedReader (const juce::String& magicText, FileFormat f, Reading r = Reading::song)
                : magic (magicText), format (std::move (f)), reading (r) {}

            void attach (SongReadHandle& handle, const juce::String& path, std::shared_ptr<juce::InputStream> s) override
            {
                InputStreamBase::attach (handle, path, s);
                stream = std::move (s);
                ++attaches;
            }

            void finish() override              { stream.reset(); ++finishes; }
            FileFormat getFileFormat() const override { return format; }
            bool isEnabled() const override     { return enabled; }

            bool canRead() override
            {
                // Consumes what it looks at, as careless readers do: the registry must put the
                // stream back for the next reader.
                positionsSeen.add (stream->getPosition());
                juce::MemoryBlock head;
                stream->readIntoMemoryBlock (head, magic.length());
                return head.toString() == magic;
            }

            std::shared_ptr<Song> read() override
            {
                switch (reading)
                {
                    case Reading::song:    return songManager->getFactory()->createSong();
                    case Reading::nothing: return {};
                    case Reading::fails:   throw FileFormatException ("the reader's own words");
                    case Reading::cancels: throw LoadingCanceledByUserException();
                }
                return {};
            }

            juce::String magic;
            FileFormat format;
            Reading reading;
            bool enabled = true;
            std::shared_ptr<juce::InputStream> stream;
            juce::Array<juce::int64> positionsSeen;
            int attaches = 0, finishes = 0;
        };

        class ScriptedWriter : public OutputStreamBase
        {
        public:
            ScriptedWriter (FileFormat f, bool shouldThrow) : format (std::move (f)), throws (shouldThrow) {}

            void attach (SongWriterHandle& handle, std::shared_ptr<juce::OutputStream> s) override
            {
                OutputStreamBase::attach (handle, s);
                stream = std::move (s);
            }

            void write (const std::shared_ptr<Song>&) override
            {
                if (throws)
                    throw std::runtime_error ("disk on fire");
                *stream << format.getName();
                ++writes;
            }

            void finish() override                    { stream.reset(); ++finishes; }
            FileFormat getFileFormat() const override { return format; }

            FileFormat format;
            bool throws;
            std::shared_ptr<juce::OutputStream> stream;
            int writes = 0, finishes = 0;
        };

        class FileFormatManagerTest : public ::testing::Test
        {
        protected:
            std::shared_ptr<SongFactory> factory = std::make_shared<SongFactory>();
            std::shared_ptr<SongManager> manager = std::make_shared<SongManager> (factory);
            FileFormatManager registry;

            ReadOutcome readText (const juce::String& text)
            {
                auto stream = std::make_shared<juce::MemoryInputStream> (bytesOf (text, false), true);
                return readThroughRegistry (registry, manager, stream);
            }
        };
    }
    using namespace file_format_manager_test;

    TEST_F (FileFormatManagerTest, FirstAcceptingReaderWinsAndEveryAttachIsFinished)
    {
        auto gp = std::make_shared<ScriptedReader> ("GPX", FileFormat ("GuitarPro 6", "gpx", false));
        auto alsoGp = std::make_shared<ScriptedReader> ("GPX", FileFormat ("Other", "oth", false));
        registry.addReader (gp);
        registry.addReader (alsoGp);
        registry.addReader (gp);   // registered once only

        const auto outcome = readText ("GPX content");
        ASSERT_TRUE (outcome.song != nullptr) << outcome.error;
        EXPECT_EQ (outcome.format.getName(), "GuitarPro 6");
        EXPECT_EQ (gp->attaches, 1);
        EXPECT_EQ (gp->finishes, 1);
        EXPECT_EQ (alsoGp->attaches, 0);
        EXPECT_EQ (registry.getReaders().size(), 4u);
    }

    TEST_F (FileFormatManagerTest, RefusingReadersLeaveTheStreamWhereItWas)
    {
        auto first = std::make_shared<ScriptedReader> ("AAAA", FileFormat ("A", "a", false));
        auto second = std::make_shared<ScriptedReader> ("BBBB", FileFormat ("B", "b", false));
        auto empty = std::make_shared<ScriptedReader> ("CCCC", FileFormat ("C", "c", false), ScriptedReader::Reading::nothing);
        registry.addReader (first);
        registry.addReader (empty);
        registry.addReader (second);

        auto data = bytesOf ("xxCCCC", false);
        auto stream = std::make_shared<juce::MemoryInputStream> (data, true);
        stream->setPosition (2);
        const auto outcome = readThroughRegistry (registry, manager, stream);

        EXPECT_EQ (outcome.error, "Unsupported file format");
        EXPECT_EQ (first->positionsSeen, juce::Array<juce::int64> { 2 });
        EXPECT_EQ (empty->positionsSeen, juce::Array<juce::int64> { 2 });
        EXPECT_EQ (second->positionsSeen, juce::Array<juce::int64> { 2 });
        EXPECT_EQ (empty->finishes, 1);
    }

    TEST_F (FileFormatManagerTest, ReaderFailuresBecomeTheRegistrysTexts)
    {
        auto failing = std::make_shared<ScriptedReader> ("FAIL", FileFormat ("F", "f", false), ScriptedReader::Reading::fails);
        auto cancelling = std::make_shared<ScriptedReader> ("STOP", FileFormat ("S", "s", false), ScriptedReader::Reading::cancels);
        registry.addReader (failing);
        registry.addReader (cancelling);

        EXPECT_EQ (readText ("FAIL").error, "Failed to read document");
        EXPECT_EQ (failing->finishes, failing->attaches);

        SongReadHandle handle;
        handle.songManager = manager;
        handle.stream = std::make_shared<juce::MemoryInputStream> (bytesOf ("STOP", false), true);
        EXPECT_THROW (registry.read (handle), LoadingCanceledByUserException);
        EXPECT_EQ (cancelling->finishes, 1);

        EXPECT_EQ (readText ("nothing knows this").error, "Unsupported file format");
    }

    TEST_F (FileFormatManagerTest, WritersArePickedByNameIgnoringCaseAndFailuresReported)
    {
        auto midi = std::make_shared<ScriptedWriter> (FileFormat ("MIDI", "mid", false), false);
        auto broken = std::make_shared<ScriptedWriter> (FileFormat ("Broken", "brk", false), true);
        auto sameExtension = std::make_shared<ScriptedWriter> (FileFormat ("Another", "mid", false), false);
        registry.addWriter (midi);
        registry.addWriter (broken);
        registry.addWriter (sameExtension);

        SongWriterHandle handle;
        handle.songManager = manager;
        handle.song = factory->createSong();
        auto out = std::make_shared<juce::MemoryOutputStream>();
        handle.stream = out;

        handle.format = FileFormat ("midi", "", false);
        registry.write (handle);
        EXPECT_EQ (out->toString(), "MIDI");
        EXPECT_EQ (midi->finishes, 1);

        handle.format = FileFormat ("Broken", "", false);
        try { registry.write (handle); FAIL(); }
        catch (const FileFormatException& e) { EXPECT_EQ (e.getMessage(), "Failed to write document"); }
        EXPECT_EQ (broken->finishes, 1);

        handle.format = FileFormat ("Nobody", "", false);
        try { registry.write (handle); FAIL(); }
        catch (const FileFormatException& e) { EXPECT_EQ (e.getMessage(), "Unsupported file format"); }

        juce::Array<FileFormat> formats;
        registry.getWriteFormats (formats);
        juce::StringArray names;
        for (auto& f : formats)
            names.add (f.getName());
        EXPECT_EQ (names, juce::StringArray ({ "Quendra Sarn song", "MIDI", "Broken" }));
    }

    TEST_F (FileFormatManagerTest, ChooserPatternsListOfferedFormatsOncePerExtension)
    {
        EXPECT_EQ (registry.getLoadWildcard(), "*.song");
        EXPECT_EQ (registry.getNativeSaveWildcard(), "*.song");
        EXPECT_EQ (registry.getExportWildcard(), "*");
        EXPECT_EQ (registry.getDefaultSaveExtension(), ".song");

        for (int version = 3; version >= 0; --version)
            registry.addReader (std::make_shared<ScriptedReader> ("TG", FileFormat ("TuxGuitar", "tg", false)));

        auto hidden = std::make_shared<ScriptedReader> ("H", FileFormat ("Hidden", "hid", false));
        hidden->enabled = false;
        registry.addReader (hidden);
        registry.addReader (std::make_shared<ScriptedReader> ("M", FileFormat ("MIDI", "MID", false)));
        registry.addWriter (std::make_shared<ScriptedWriter> (FileFormat ("GuitarPro 5", "gp5", false), false));
        registry.addWriter (std::make_shared<ScriptedWriter> (FileFormat ("MIDI", "mid", false), false));

        EXPECT_EQ (registry.getLoadWildcard(), "*.song;*.tg;*.MID");
        EXPECT_EQ (registry.getLoadDescriptions(), juce::StringArray ({ "Quendra Sarn song Files", "TuxGuitar Files", "MIDI Files" }));
        EXPECT_EQ (registry.getExportWildcard(), "*.gp5;*.mid");
    }
}
