#include "platform/AtomicFile.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    class AtomicFileTest : public ::testing::Test
    {
    protected:
        juce::File folder = pvl::test::makeTempFolder ("atomic");
        juce::File target = folder.getChildFile ("settings.xml");
        const juce::String original { "<PROPERTIES><VALUE name=\"a\" val=\"1\"/></PROPERTIES>\n" };

        void writeOriginal()
        {
            ASSERT_TRUE (target.replaceWithText (original, false, false, "\n"));
        }

        /** The names in the folder: a leftover temporary file shows up here. */
        juce::StringArray namesInFolder() const
        {
            juce::StringArray names;
            for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                names.add (f.getFileName());
            names.sort (false);
            return names;
        }

        static mode_t modeOf (const juce::File& f)
        {
            struct stat st {};
            ::stat (f.getFullPathName().toRawUTF8(), &st);
            return st.st_mode & 07777;
        }
    };

    //==============================================================================
    TEST_F (AtomicFileTest, WritesANewFileAndReplacesAnOldOne)
    {
        ASSERT_TRUE (plat::AtomicFile::replaceWithText (target, "first").wasOk());
        EXPECT_EQ (target.loadFileAsString(), "first");

        ASSERT_TRUE (plat::AtomicFile::replaceWithText (target, juce::String::fromUTF8 ("zweite Fassung \xc3\xa4")).wasOk());
        EXPECT_EQ (target.loadFileAsString(), juce::String::fromUTF8 ("zweite Fassung \xc3\xa4"));

        // Shorter content leaves nothing of the longer one behind.
        ASSERT_TRUE (plat::AtomicFile::replaceWithText (target, "3").wasOk());
        EXPECT_EQ (target.getSize(), 1);

        EXPECT_EQ (namesInFolder(), juce::StringArray ("settings.xml"));
    }

    TEST_F (AtomicFileTest, LargeBinaryContentArrivesByteExact)
    {
        juce::MemoryBlock data (300 * 1024 + 7);
        juce::Random random (42);
        random.fillBitsRandomly (data.getData(), data.getSize());

        ASSERT_TRUE (plat::AtomicFile::replace (target, data).wasOk());

        juce::MemoryBlock readBack;
        ASSERT_TRUE (target.loadFileAsData (readBack));
        EXPECT_EQ (readBack, data);
    }

    TEST_F (AtomicFileTest, EmptyContentGivesAnEmptyFile)
    {
        writeOriginal();
        ASSERT_TRUE (plat::AtomicFile::replace (target, nullptr, 0).wasOk());
        EXPECT_TRUE (target.existsAsFile());
        EXPECT_EQ (target.getSize(), 0);
    }

    TEST_F (AtomicFileTest, WriterStreamsAreSeekable)
    {
        const auto result = plat::AtomicFile::replaceWith (target, [] (juce::OutputStream& out)
        {
            out << "xxxx-tail";
            return out.setPosition (0) && out.write ("head", 4);
        });

        ASSERT_TRUE (result.wasOk());
        EXPECT_EQ (target.loadFileAsString(), "head-tail");
    }

    //==============================================================================
    TEST_F (AtomicFileTest, AFailingWriterLeavesTheTargetByteIdentical)
    {
        writeOriginal();

        const auto result = plat::AtomicFile::replaceWith (target, [] (juce::OutputStream& out)
        {
            out << "half of the new con";
            return false;
        });

        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (target.getFullPathName()));
        EXPECT_EQ (target.loadFileAsString(), original);
        EXPECT_EQ (namesInFolder(), juce::StringArray ("settings.xml"));
    }

    TEST_F (AtomicFileTest, AThrowingWriterLeavesTheTargetByteIdenticalAndTheExceptionGoesOn)
    {
        writeOriginal();

        EXPECT_THROW (plat::AtomicFile::replaceWith (target, [] (juce::OutputStream& out) -> bool
        {
            for (int i = 0; i < 100000; ++i)   // past the stream's buffer, so bytes reached the temp file
                out << "line " << i << "\n";
            throw std::runtime_error ("serialiser failed");
        }), std::runtime_error);

        EXPECT_EQ (target.loadFileAsString(), original);
        EXPECT_EQ (namesInFolder(), juce::StringArray ("settings.xml"));
    }

    TEST_F (AtomicFileTest, AWriteErrorTheWriterIgnoresStillFailsTheReplacement)
    {
        writeOriginal();

        // A file size limit makes write() fail part way, as a full disk would.
        struct rlimit previousLimit {};
        ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &previousLimit), 0);
        const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        struct rlimit smallLimit = previousLimit;
        smallLimit.rlim_cur = 16 * 1024;
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &smallLimit), 0);

        const auto result = plat::AtomicFile::replaceWith (target, [] (juce::OutputStream& out)
        {
            for (int i = 0; i < 20000; ++i)
                out << "a line that does not fit\n";   // answers ignored, as most writers do
            return true;
        });

        ::setrlimit (RLIMIT_FSIZE, &previousLimit);
        std::signal (SIGXFSZ, previousHandler);

        EXPECT_TRUE (result.failed());
        EXPECT_EQ (target.loadFileAsString(), original);
        EXPECT_EQ (namesInFolder(), juce::StringArray ("settings.xml"));
    }

    TEST_F (AtomicFileTest, ANewFileIsMadeWhereTheFolderIsMissing)
    {
        const auto nested = folder.getChildFile ("Pelmor/Quendra Sarn/main.settings");
        ASSERT_TRUE (plat::AtomicFile::replaceWithText (nested, "x").wasOk());
        EXPECT_EQ (nested.loadFileAsString(), "x");
    }

    TEST_F (AtomicFileTest, TargetsThatAreNotFilesAreRefusedWithoutLeftovers)
    {
        const auto sub = folder.getChildFile ("a folder");
        ASSERT_TRUE (sub.createDirectory().wasOk());

        EXPECT_TRUE (plat::AtomicFile::replaceWithText (sub, "x").failed());
        EXPECT_TRUE (sub.isDirectory());
        EXPECT_TRUE (plat::AtomicFile::replaceWithText (juce::File(), "x").failed());
        EXPECT_TRUE (plat::AtomicFile::replaceWith (target, nullptr).failed());
        EXPECT_FALSE (target.exists());
        EXPECT_EQ (namesInFolder(), juce::StringArray ("a folder"));
    }

    //==============================================================================
    TEST_F (AtomicFileTest, KeepsThePermissionsOfTheReplacedFile)
    {
        for (const mode_t mode : { (mode_t) 0600, (mode_t) 0640, (mode_t) 0755 })
        {
            writeOriginal();
            ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), mode), 0);

            ASSERT_TRUE (plat::AtomicFile::replaceWithText (target, "new").wasOk());
            EXPECT_EQ (modeOf (target), mode);
            EXPECT_EQ (target.loadFileAsString(), "new");
        }
    }

    TEST_F (AtomicFileTest, ReplacesWhatASymlinkPointsToAndKeepsTheLink)
    {
        const auto real = folder.getChildFile ("real.settings");
        ASSERT_TRUE (real.replaceWithText ("old"));
        const auto link = folder.getChildFile ("link.settings");
        ASSERT_EQ (::symlink ("real.settings", link.getFullPathName().toRawUTF8()), 0);

        ASSERT_TRUE (plat::AtomicFile::replaceWithText (link, "new").wasOk());

        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (real.loadFileAsString(), "new");

        const auto dangling = folder.getChildFile ("dangling");
        ASSERT_EQ (::symlink ("missing", dangling.getFullPathName().toRawUTF8()), 0);
        EXPECT_TRUE (plat::AtomicFile::replaceWithText (dangling, "x").failed());
        EXPECT_FALSE (folder.getChildFile ("missing").exists());
    }
}
