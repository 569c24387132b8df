#include <gtest/gtest.h>

#include "app/FileURL.h"
#include "LoopbackHttpServer.h"
#include "support/TestHelpers.h"

#include <cstdlib>
#include <sys/stat.h>

namespace
{
    using cmn::FileURL;

    juce::String readAll (const FileURL& value)
    {
        std::unique_ptr<juce::InputStream> in;
        if (value.openForReading (in).isNotEmpty())
            return "<error>";
        return in->readEntireStreamAsString();
    }

    TEST (FileURL, TextBecomesAnAddressOrALocalFile)
    {
        struct Case { const char* text; bool local; const char* expectedAddress; };
        const Case cases[] = {
            { "https://example.org/songs/a%20b+c.song", false, "https://example.org/songs/a b c.song" },
            { "ftp://host/dir/x.gp4?a=1", false, "ftp://host/dir/x.gp4?a=1" },
            { "/home/user/My Songs/a.song", true, nullptr },
            { "C:\\Songs\\tab.gp5", true, nullptr },       // a Windows path has no "://"
            { "", false, "" },
        };

        for (auto& c : cases)
        {
            const FileURL value { juce::String (c.text) };
            EXPECT_EQ (value.isLocalFile(), c.local) << c.text;

            if (c.expectedAddress != nullptr)
            {
                EXPECT_EQ (value.getURL().toString (true), c.expectedAddress) << c.text;
            }
        }

        const FileURL local { juce::String ("/home/user/My Songs/a.song") };
        EXPECT_EQ (local.getLocalFile(), juce::File ("/home/user/My Songs/a.song"));
        EXPECT_EQ (local.getFullPathName(), "/home/user/My Songs/a.song");
        EXPECT_EQ (FileURL (local.toString()).getLocalFile(), local.getLocalFile()) << "the text form comes back";
    }

    TEST (FileURL, NamesOfLocalFilesAndWebAddresses)
    {
        const FileURL local (juce::File ("/data/songs/blues.in.e.song"));
        EXPECT_EQ (local.getFileExtension(), ".song");
        EXPECT_EQ (local.getFileNameWithoutExtension(), "blues.in.e");
        EXPECT_EQ (local.getParentDirectory(), juce::File ("/data/songs"));

        const FileURL web { juce::String ("https://example.org:8443/presets/vorn/clean.tone.xml") };
        EXPECT_EQ (web.getFileExtension(), ".xml");
        EXPECT_EQ (web.getFileNameWithoutExtension(), "clean.tone");
        EXPECT_EQ (web.getFullPathName(), "example.org/presets/vorn/clean.tone.xml/clean.tone.xml");
        EXPECT_EQ (web.getParentDirectory(), juce::File ("/example.org/presets/vorn/clean.tone.xml"));

        const FileURL noExtension { juce::String ("https://example.org/a.dir/readme") };
        EXPECT_EQ (noExtension.getFileExtension(), "");
        EXPECT_EQ (noExtension.getFileNameWithoutExtension(), "readme");

        const FileURL hidden { juce::String ("https://example.org/.profile") };
        EXPECT_EQ (hidden.getFileNameWithoutExtension(), ".profile");
    }

    TEST (FileURL, ChangingTheExtension)
    {
        const FileURL local (juce::File ("/data/My Songs/riff.gp5"));
        EXPECT_EQ (local.withFileExtension ("xml").getLocalFile(), juce::File ("/data/My Songs/riff.xml"));
        EXPECT_EQ (local.withFileExtension (".xml").getLocalFile(), juce::File ("/data/My Songs/riff.xml"));
        EXPECT_EQ (local.withFileExtension ("").getLocalFile(), juce::File ("/data/My Songs/riff"));

        const FileURL folderDot (juce::File ("/data/v1.2/riff"));
        EXPECT_EQ (folderDot.withFileExtension ("song").getLocalFile(), juce::File ("/data/v1.2/riff.song"));

        const FileURL web { juce::String ("https://example.org/p/clean.xml") };
        EXPECT_EQ (web.withFileExtension ("bak").getURL().toString (false), "https://example.org/p/clean.bak");

        EXPECT_EQ (FileURL().withFileExtension ("xml").getURL().toString (true), "");
    }

    class FileURLFiles : public ::testing::Test
    {
    protected:
        juce::File folder = pvl::test::makeTempFolder ("fileurl");
    };

    TEST_F (FileURLFiles, ReadingExistingMissingAndFolders)
    {
        const auto file = folder.getChildFile ("a b.txt");
        ASSERT_TRUE (file.replaceWithText ("hello"));

        EXPECT_EQ (readAll (FileURL (file)), "hello");
        EXPECT_TRUE (FileURL (file).exists());

        std::unique_ptr<juce::InputStream> in;
        EXPECT_EQ (FileURL (folder.getChildFile ("missing")).openForReading (in), FileURL::cannotReadMessage);
        EXPECT_EQ (in, nullptr);
        EXPECT_FALSE (FileURL (folder.getChildFile ("missing")).exists());

        EXPECT_EQ (FileURL (folder).openForReading (in), FileURL::cannotReadMessage);
        EXPECT_FALSE (FileURL (folder).exists());
        EXPECT_FALSE (FileURL().exists());
    }

    TEST_F (FileURLFiles, WritingReplacesTheWholeFileOnlyWhenTheStreamIsDone)
    {
        const auto file = folder.getChildFile ("preset.xml");
        ASSERT_TRUE (file.replaceWithText ("the previous, longer content"));
        ::chmod (file.getFullPathName().toRawUTF8(), 0600);

        {
            std::unique_ptr<juce::OutputStream> out;
            ASSERT_EQ (FileURL (file).openForWriting (out), "");
            ASSERT_NE (out, nullptr);
            out->writeText ("new", false, false, nullptr);
            out->flush();

            EXPECT_EQ (file.loadFileAsString(), "the previous, longer content") << "readers never see a half-written file";
        }

        EXPECT_EQ (file.loadFileAsString(), "new") << "the old content is replaced, not appended to";

        struct stat info {};
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0600u) << "the access rights stay";

        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file is left";
    }

    TEST_F (FileURLFiles, WritingThroughALinkReplacesTheDocumentItNames)
    {
        const auto target = folder.getChildFile ("real.song");
        const auto link = folder.getChildFile ("link.song");
        ASSERT_TRUE (target.replaceWithText ("old"));
        ASSERT_TRUE (target.createSymbolicLink (link, true));

        {
            std::unique_ptr<juce::OutputStream> out;
            ASSERT_EQ (FileURL (link).openForWriting (out), "");
            out->writeText ("new", false, false, nullptr);
        }

        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (target.loadFileAsString(), "new");
    }

    TEST_F (FileURLFiles, AFailedOpeningLeavesThePreviousFile)
    {
        std::unique_ptr<juce::OutputStream> out;

        const auto inMissingFolder = folder.getChildFile ("no such folder").getChildFile ("x.song");
        EXPECT_NE (FileURL (inMissingFolder).openForWriting (out), "");
        EXPECT_EQ (out, nullptr);
        EXPECT_FALSE (inMissingFolder.getParentDirectory().exists());

        const auto subFolder = folder.getChildFile ("sub");
        ASSERT_TRUE (subFolder.createDirectory());
        EXPECT_EQ (FileURL (subFolder).openForWriting (out), FileURL::cannotWriteMessage);
        EXPECT_TRUE (subFolder.isDirectory());

        EXPECT_EQ (FileURL (juce::String ("https://example.org/a.song")).openForWriting (out), FileURL::cannotWriteMessage);
        EXPECT_EQ (out, nullptr);

        // A name at the length limit leaves no room for the temporary sibling's name, so the
        // opening fails whatever the user's rights.
        const auto document = folder.getChildFile (juce::String::repeatedString ("a", 250) + ".song");
        ASSERT_TRUE (document.appendText ("keep me"));
        EXPECT_NE (FileURL (document).openForWriting (out), "");
        EXPECT_EQ (out, nullptr);
        EXPECT_EQ (document.loadFileAsString(), "keep me");
    }

    TEST_F (FileURLFiles, DeletingOnlyTouchesExistingFiles)
    {
        const auto file = folder.getChildFile ("gone.song");
        ASSERT_TRUE (file.replaceWithText ("x"));

        EXPECT_TRUE (FileURL (file).deleteFile());
        EXPECT_FALSE (file.exists());
        EXPECT_TRUE (FileURL (file).deleteFile());
        EXPECT_TRUE (FileURL (folder).deleteFile());
        EXPECT_TRUE (folder.isDirectory()) << "folders are left alone";
        EXPECT_TRUE (FileURL (juce::String ("https://example.org/a.song")).deleteFile());
    }

    TEST (FileURLWeb, ReadsAndProbesWebAddresses)
    {
        setenv ("no_proxy", "127.0.0.1,localhost", 1);
        pvl::test::LoopbackHttpServer server;
        ASSERT_TRUE (server.isListening());
        server.setResponse ("/song.txt", 200, "tab text");

        const FileURL present { server.getBaseUrl() + "/song.txt" };
        EXPECT_FALSE (present.isLocalFile());
        EXPECT_TRUE (present.exists());
        EXPECT_EQ (readAll (present), "tab text");

        const pvl::test::RefusingPort refusedPort;
        const FileURL refused { pvl::test::LoopbackHttpServer::getBaseUrlForPort (refusedPort.getPort()) + "/x" };
        EXPECT_FALSE (refused.exists());
        std::unique_ptr<juce::InputStream> in;
        EXPECT_EQ (refused.openForReading (in), FileURL::cannotReadMessage);
    }
}
