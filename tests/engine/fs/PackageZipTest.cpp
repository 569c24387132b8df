#include "engine/core/ConsoleVariables.h"
#include "engine/fs/EngineFileSystem.h"
#include "engine/fs/PackageZip.h"
#include "FsTestSupport.h"
#include "../core/LogCapture.h"

#include <gtest/gtest.h>

namespace kvn
{
    namespace
    {
        std::string readZipEntry (PackageZip& package, const std::string& name)
        {
            int size = -1;

            if (! package.selectFile (name.c_str(), size))
                return "<not selected>";

            std::string bytes ((std::size_t) size, '\0');
            return package.readFile ((unsigned char*) bytes.data(), size) ? bytes : "<not read>";
        }

        std::string makeText (int lines)
        {
            std::string text;

            for (int i = 0; i < lines; ++i)
                text += "line " + std::to_string (i * 31 % 977) + " of the deflated entry\n";

            return text;
        }

        bool haveTools()
        {
            return test::runTool ({ "zip", "-v" }, "") == 0 && test::runTool ({ "unzip", "-v" }, "") == 0
                && test::runTool ({ "python3", "-c", "import zipfile" }, "") == 0;
        }
    }

    TEST (EnginePackageZip, EntriesOfOutsideArchivesReadBackLikeUnzip)
    {
        ASSERT_TRUE (haveTools()) << "zip, unzip and python3 come from scripts/deps.sh";

        const std::string folder = test::makeFolder ("zip");
        test::writeDiskFile (folder + "a.txt", "plain text a");
        test::writeDiskFile (folder + "dir/b.txt", makeText (400));
        test::writeDiskFile (folder + "dir/empty.txt", "");

        ASSERT_EQ (test::runTool ({ "zip", "-q", "-0", "stored.zip", "a.txt", "dir/b.txt" }, folder), 0);
        ASSERT_EQ (test::runTool ({ "zip", "-q", "-9", "-r", "deflated.zip", "a.txt", "dir" }, folder), 0);
        ASSERT_EQ (test::runTool ({ "zip", "-q", "-r", "-P", "secret", "locked.zip", "a.txt", "dir" }, folder), 0);

        struct Case { const char* zip; const char* key; int entries; };
        const Case cases[] = { { "stored.zip", "", 2 }, { "deflated.zip", "", 4 }, { "locked.zip", "secret", 4 } };

        for (const Case& c : cases)
        {
            PackageZip package (c.key);
            ASSERT_EQ (package.load ((folder + c.zip).c_str()), 1) << c.zip;
            ASSERT_EQ (package.getNumFiles(), c.entries) << c.zip;

            for (int i = 0; i < package.getNumFiles(); ++i)
            {
                const std::string name = package.getFileName (i);
                std::string expected;
                std::vector<std::string> args { "unzip", "-p" };

                if (c.key[0] != 0)
                    args.insert (args.end(), { "-P", c.key });

                args.insert (args.end(), { c.zip, name });
                test::runTool (args, folder, &expected);
                EXPECT_TRUE (readZipEntry (package, name) == expected) << c.zip << " " << name;
            }
        }

        // Directory entries are files of size 0; the wrong key opens nothing encrypted.
        PackageZip deflated ("");
        ASSERT_EQ (deflated.load ((folder + "deflated.zip").c_str()), 1);
        EXPECT_EQ (readZipEntry (deflated, "dir/"), "");

        const test::LogCapture log;
        PackageZip wrongKey ("guess");
        ASSERT_EQ (wrongKey.load ((folder + "locked.zip").c_str()), 1);
        EXPECT_EQ (readZipEntry (wrongKey, "dir/b.txt"), "<not selected>");
        EXPECT_EQ (log.errors.back(), "PackageZip::selectFile(): can't open \"dir/b.txt\" file\n");
        EXPECT_EQ (readZipEntry (deflated, "A.txt"), "<not selected>");
        EXPECT_EQ (log.errors.back(), "PackageZip::selectFile(): can't find \"A.txt\" file\n");
    }

    TEST (EnginePackageZip, UnsafeNamesAreNotMountedAndCaseFoldingMergesNames)
    {
        ASSERT_TRUE (haveTools());

        const std::string folder = test::makeFolder ("zip");
        const char* script =
            "import zipfile\n"
            "with zipfile.ZipFile('names.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "    z.writestr(zipfile.ZipInfo('Readme.TXT'), 'upper')\n"
            "    z.writestr(zipfile.ZipInfo('readme.txt'), 'lower')\n"
            "    z.writestr(zipfile.ZipInfo('../escape.txt'), 'outside')\n"
            "    z.writestr(zipfile.ZipInfo('/abs.txt'), 'absolute')\n"
            "    z.writestr(zipfile.ZipInfo('C:/drive.txt'), 'drive')\n"
            "    z.writestr(zipfile.ZipInfo('sub/../up.txt'), 'up')\n"
            "    z.writestr(zipfile.ZipInfo('sub/ok..txt'), 'dots')\n";
        ASSERT_EQ (test::runTool ({ "python3", "-c", script }, folder), 0);

        filesystem_icase.value = 0;
        EngineFileSystem fs ("");
        fs.init (folder.c_str(), (folder + "none/").c_str());

        const test::LogCapture log;
        ASSERT_EQ (fs.loadPackage ((folder + "names.zip").c_str()), 1);
        EXPECT_EQ (fs.getNumPackageFiles (0), 3);

        for (const char* hidden : { "escape.txt", "../escape.txt", "abs.txt", "/abs.txt", "drive.txt", "up.txt" })
            EXPECT_EQ (fs.isPackageFile (0, hidden), 0) << hidden;

        EXPECT_EQ (test::readAndClose (fs.getFile ("Readme.TXT", "rb")), "upper");
        EXPECT_EQ (test::readAndClose (fs.getFile ("readme.txt", "rb")), "lower");
        EXPECT_EQ (test::readAndClose (fs.getFile ("ok..txt", "rb")), "dots");
        EXPECT_EQ (fs.getFile ("escape.txt", "rb"), nullptr);

        // Folded, the two readme names are one key; the later in sorted order is the one read.
        filesystem_icase.value = 1;
        fs.reloadSettings();
        ASSERT_EQ (fs.removePackage ((folder + "names.zip").c_str()), 1);
        ASSERT_EQ (fs.loadPackage ((folder + "names.zip").c_str(), "zip"), 1);
        EXPECT_EQ (fs.getNumPackageFiles (0), 2);
        EXPECT_EQ (test::readAndClose (fs.getFile ("README.txt", "rb")), "lower");
        filesystem_icase.value = 0;

        EXPECT_EQ (fs.loadPackage ((folder + "names.ZIP").c_str()), 0);
        EXPECT_EQ (log.errors.back(), "FileSystem::loadPackage(): unknown \"" + folder + "names.ZIP\" package\n");
    }

    TEST (EnginePackageZip, AStoredEntryWithAFlippedByteFailsItsCrc)
    {
        ASSERT_TRUE (haveTools());

        const std::string folder = test::makeFolder ("zip");
        const std::string content = "STORED-CONTENT-" + makeText (3);
        test::writeDiskFile (folder + "s.txt", content);
        ASSERT_EQ (test::runTool ({ "zip", "-q", "-0", "s.zip", "s.txt" }, folder), 0);

        std::string bytes = test::readDiskFile (folder + "s.zip");
        const std::size_t at = bytes.find ("STORED-CONTENT-");
        ASSERT_NE (at, std::string::npos);
        bytes[at + 3] = (char) (bytes[at + 3] ^ 0x01);
        test::writeDiskFile (folder + "s.zip", bytes);

        std::string report;
        EXPECT_NE (test::runTool ({ "unzip", "-t", "s.zip" }, folder, &report), 0);
        EXPECT_NE (report.find ("bad CRC"), std::string::npos) << report;

        const test::LogCapture log;
        PackageZip package ("");
        ASSERT_EQ (package.load ((folder + "s.zip").c_str()), 1);
        EXPECT_EQ (readZipEntry (package, "s.txt"), "<not read>");
        EXPECT_EQ (log.errors.back(), "PackageZip::readFile(): CRC error\n");

        // A directory that claims more than the archive holds, or unpacks beyond the caps, is
        // refused before anything is allocated.
        const char* script =
            "import struct, sys\n"
            "data = bytearray(open('big.zip', 'rb').read())\n"
            "cd = data.rfind(b'PK\\x01\\x02')\n"
            "if sys.argv[1] == 'unpacked': struct.pack_into('<I', data, cd + 24, 0x20000000)\n"
            "else: struct.pack_into('<I', data, cd + 20, 0x7fff0000)\n"
            "open('big.zip', 'wb').write(data)\n";

        for (const char* field : { "unpacked", "stored" })
        {
            ASSERT_EQ (test::runTool ({ "zip", "-q", "-9", "big.zip", "s.txt" }, folder), 0);
            ASSERT_EQ (test::runTool ({ "python3", "-c", script, field }, folder), 0);
            PackageZip big ("");
            ASSERT_EQ (big.load ((folder + "big.zip").c_str()), 1);
            EXPECT_EQ (readZipEntry (big, "s.txt"), "<not selected>") << field;
            EXPECT_EQ (log.errors.back(), "PackageZip::selectFile(): bad \"s.txt\" file size\n");
            juce::File (juce::String (folder + "big.zip")).deleteFile();
        }

        EXPECT_EQ (package.load ((folder + "absent.zip").c_str()), 0);
        EXPECT_EQ (log.errors.back(), "PackageZip::load() can't open \"" + folder + "absent.zip\" file\n");
    }
}
