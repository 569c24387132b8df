#include "engine/core/Dir.h"
#include "engine/core/DiskFile.h"
#include "engine/core/Utf.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace kvn
{
    TEST (EngineUtf, DecodesSequencesByTheirLeadByte)
    {
        struct Case { const char* bytes; unsigned int code; int consumed; };

        const Case cases[] = {
            { "A", 0x41, 1 },
            { "\xC3\xA9", 0xE9, 2 },
            { "\xE0\xA4\xA8", 0x928, 3 },
            { "\xF0\x9F\x98\x80", 0x1F600, 4 },
            { "\xE2", 0x2000, 1 },              // a zero byte ends the sequence early
            { "\xF0\x9F", 0x1F000, 2 },
            { "\x80", 0x80, 1 },                // a stray continuation byte stands for itself
        };

        for (const auto& c : cases)
        {
            unsigned int code = 0;
            EXPECT_EQ (utf8ToUnicode (c.bytes, &code), c.consumed) << std::hex << c.code;
            EXPECT_EQ (code, c.code);
        }
    }

    TEST (EngineUtf, ConvertsWholeTexts)
    {
        unsigned int codes[8];
        EXPECT_EQ (utf8ToUnicode ("a\xC3\xA9\xE2\x82\xAC", codes, 8), 3);
        EXPECT_EQ (codes[0], 'a');
        EXPECT_EQ (codes[1], 0xE9u);
        EXPECT_EQ (codes[2], 0x20ACu);
        EXPECT_EQ (codes[3], 0u);

        EXPECT_EQ (utf8ToUnicode ("abcdef", codes, 3), 2);   // size - 1 code points and the 0
        EXPECT_EQ (codes[2], 0u);

        std::uint16_t units[4];
        EXPECT_EQ (utf8ToUtf16 ("\xF0\x9F\x98\x80x", units, 4), 2);
        EXPECT_EQ (units[0], 0x25A1);
        EXPECT_EQ (units[1], 'x');

        const unsigned int euro[] = { 0x20AC, 0 };
        EXPECT_STREQ (unicodeToUtf8 (euro).get(), "\xE2\x82\xAC");
        const unsigned int tooBig[] = { 0x200000, 'a', 0 };
        EXPECT_STREQ (unicodeToUtf8 (tooBig).get(), "a");
        const unsigned int smile[] = { 0x1F600, 0 };
        EXPECT_STREQ (unicodeToUtf8 (smile).get(), "\xF0\x9F\x98\x80");

        const std::uint16_t pair[] = { 0xD83D, 0xDE00, 0 };     // surrogates encoded one by one
        EXPECT_STREQ (utf16ToUtf8 (pair).get(), "\xED\xA0\xBD\xED\xB8\x80");

        EXPECT_EQ (utf8strlen ("a\xC3\xA9\xE2\x82\xAC"), 3);
        EXPECT_STREQ (utf8substr ("a\xC3\xA9", 1, 3).get(), "\xC3\xA9  ");
        EXPECT_STREQ (utf8substr ("a\xC3\xA9\xE2\x82\xAC", 1).get(), "\xC3\xA9\xE2\x82\xAC");
        EXPECT_STREQ (utf8substr ("ab", -1, 2).get(), " a");
    }

    //==============================================================================
    TEST (EngineDiskFile, QueriesAndChangesFilesByPath)
    {
        const std::string root = pvl::test::makeTempFolder ("disk").getFullPathName().toStdString() + "/";
        const std::string folder = root + "sub";
        const std::string file = root + "a.txt";

        EXPECT_EQ (mkdir (folder.c_str()), 1);
        EXPECT_EQ (mkdir (folder.c_str()), 0);
        EXPECT_EQ (isDir (folder.c_str()), 1);
        EXPECT_EQ (isDir ((folder + "/").c_str()), 1);
        EXPECT_EQ (isFile (folder.c_str()), 0);

        std::ofstream (file) << "text";
        EXPECT_EQ (isFile (file.c_str()), 1);
        EXPECT_EQ (isDir (file.c_str()), 0);
        EXPECT_GT (getMTime (file.c_str()), 1600000000);
        EXPECT_EQ (getMTime ((root + "missing").c_str()), -1);

        const std::string moved = root + "b.txt";
        EXPECT_EQ (rename (file.c_str(), moved.c_str()), 1);
        EXPECT_EQ (isFile (file.c_str()), 0);
        EXPECT_EQ (remove (folder.c_str()), 0) << "remove deletes files only";
        EXPECT_EQ (remove (moved.c_str()), 1);
        EXPECT_EQ (remove (moved.c_str()), 0);
        EXPECT_EQ (rmdir (folder.c_str()), 1);
        EXPECT_EQ (isDir (folder.c_str()), 0);

        const std::string before = getcwd();
        EXPECT_EQ (chdir (root.c_str()), 1);
        EXPECT_EQ (std::string (getcwd()) + "/", root);
        EXPECT_EQ (chdir (before.c_str()), 1);
        EXPECT_EQ (chdir ((root + "missing").c_str()), 0);
    }

    TEST (EngineDiskFile, ListsAFolder)
    {
        const std::string root = pvl::test::makeTempFolder ("dir").getFullPathName().toStdString() + "/";
        const std::string dir = root + "d\xC3\xA9/";
        ASSERT_EQ (mkdir (dir.c_str()), 1);
        ASSERT_EQ (mkdir ((dir + "sub").c_str()), 1);
        std::ofstream (dir + "a.txt") << "x";
        std::ofstream (dir + "\xE2\x82\xAC.txt") << "y";

        Dir_t listing;
        EXPECT_FALSE (listing.isOpened());
        ASSERT_EQ (listing.open (dir.c_str()), 1);
        EXPECT_TRUE (listing.isOpened());
        EXPECT_STREQ (listing.getName(), dir.c_str());

        ASSERT_EQ (listing.getNumDirs(), 1);
        EXPECT_EQ (std::string (listing.getDirName (0)), dir + "sub/");

        std::vector<std::string> files;
        for (int i = 0; i < listing.getNumFiles(); ++i)
            files.emplace_back (listing.getFileName (i));

        std::sort (files.begin(), files.end());
        EXPECT_EQ (files, (std::vector<std::string> { dir + "a.txt", dir + "\xE2\x82\xAC.txt" }));
        EXPECT_EQ (listing.getFileName (2), nullptr);

        EXPECT_EQ (listing.close(), 1);
        EXPECT_FALSE (listing.isOpened());
        EXPECT_EQ (listing.getNumFiles(), 0);
        EXPECT_EQ (listing.open ((root + "missing/").c_str()), 0);
    }
}
