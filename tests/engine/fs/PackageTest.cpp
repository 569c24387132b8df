#include "engine/core/ConsoleVariables.h"
#include "engine/fs/EngineFileSystem.h"
#include "engine/fs/PackageRaw.h"
#include "engine/fs/PackageRes.h"
#include "engine/fs/PackageZip.h"
#include "FsTestSupport.h"
#include "../core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kvn
{
    namespace
    {
        /** Writes a blob header and the given entries with PackageRaw::writeFile. */
        std::string writeBlob (const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                               const char* key = "", std::int32_t version = 848, std::uint32_t magic = (std::uint32_t) PackageRaw::magic)
        {
            std::string header (8, '\0');

            for (int i = 0; i < 4; ++i)
            {
                header[(std::size_t) i] = (char) (magic >> (8 * i));
                header[(std::size_t) i + 4] = (char) ((std::uint32_t) version >> (8 * i));
            }

            test::writeDiskFile (path, header);

            PackageRaw writer (key);
            EXPECT_EQ (writer.create (path.c_str()), 1);

            for (const auto& [name, bytes] : entries)
                EXPECT_EQ (writer.writeFile (name.c_str(), (const unsigned char*) bytes.data(), (int) bytes.size()), 1);

            writer.close();
            return test::readDiskFile (path);
        }

        std::string readEntry (Package& package, const char* name)
        {
            int size = -1;

            if (! package.selectFile (name, size))
                return "<not selected>";

            std::string bytes ((std::size_t) size, '\0');
            return package.readFile ((unsigned char*) bytes.data(), size) ? bytes : "<not read>";
        }

        /** The first error line logged while loading path, or "" when it loads. */
        std::string loadError (const std::string& path, const char* key = "")
        {
            const test::LogCapture log;
            PackageRaw package (key);
            const int loaded = package.load (path.c_str());
            return loaded ? std::string() : (log.errors.empty() ? "<no message>" : log.errors[0]);
        }
    }

    TEST (EnginePackageRaw, EntriesReadBackInAnyOrder)
    {
        const std::string folder = test::makeFolder();
        std::string big;

        for (int i = 0; i < 100000; ++i)
            big += (char) ('a' + (i * 7919) % 26);

        for (const char* key : { "", "package key" })
        {
            writeBlob (folder + "p.blob", { { "first.txt", "one" }, { "empty", "" }, { "dir/big.bin", big } }, key);

            PackageRaw package (key);
            ASSERT_EQ (package.load ((folder + "p.blob").c_str()), 1);
            ASSERT_EQ (package.getNumFiles(), 3);
            EXPECT_STREQ (package.getFileName (2), "dir/big.bin");
            EXPECT_EQ (readEntry (package, "dir/big.bin"), big);
            EXPECT_EQ (readEntry (package, "first.txt"), "one");
            EXPECT_EQ (readEntry (package, "empty"), "");
            EXPECT_EQ (readEntry (package, "dir/big.bin"), big);

            // Another key cannot read it.
            EXPECT_NE (loadError (folder + "p.blob", key[0] == 0 ? "other" : ""), "");
        }
    }

    TEST (EnginePackageRaw, MalformedPackagesAreRefusedWithTheirReason)
    {
        const std::string folder = test::makeFolder();
        const std::string path = folder + "p.blob";
        const std::string good = writeBlob (path, { { "a.txt", "alpha" }, { "b.txt", "beta beta beta" } });

        auto withBytes = [&] (std::string bytes) { test::writeDiskFile (path, bytes); return loadError (path); };
        auto flipped = [&] (std::size_t offset) { std::string b = good; b[offset] = (char) (b[offset] ^ 0x10); return b; };

        struct Case { std::string error; const char* expected; };
        const Case cases[] =
        {
            { loadError (path), "" },
            { (writeBlob (path, {}, "", 848), loadError (path)), "" },
            { (writeBlob (path, { { "x", "y" } }, "", -5), loadError (path)), "" },
            { (writeBlob (path, {}, "", 849), loadError (path)), "PackageRaw::load(): unsupported version 0x351 in \"" },
            { (writeBlob (path, {}, "", 1, 0x626f6c63), loadError (path)), "PackageRaw::load(): wrong magic 0x626f6c63 in \"" },
            { withBytes ("bl"), "PackageRaw::load(): wrong magic 0x0 in \"" },
            { withBytes (good.substr (0, good.size() - 3)), "PackageRaw::read_data(): end of file\n PackageRaw::load(): can't load \"" },
            { withBytes (good.substr (0, 8 + 6)), "PackageRaw::read_string(): end of file\n PackageRaw::load(): can't load \"" },
            { withBytes (flipped (9)), "PackageRaw::read_string(): CRC error\n PackageRaw::load(): can't load \"" },
            { (writeBlob (path, { { std::string (1023, 'n'), "ok" } }), loadError (path)), "" },
            { (writeBlob (path, { { std::string (1024, 'n'), "no" } }), loadError (path)), "PackageRaw::read_string(): buffer overflow\n PackageRaw::load(): can't load \"" },
        };

        for (const Case& c : cases)
            EXPECT_EQ (c.error.substr (0, std::strlen (c.expected)), c.expected);

        test::writeDiskFile (path, good.substr (0, 8));
        PackageRaw empty ("");
        ASSERT_EQ (empty.load (path.c_str()), 1);
        EXPECT_EQ (empty.getNumFiles(), 0);
    }

    TEST (EnginePackageRaw, DamagedDataAndWrongSizesFailTheRead)
    {
        const std::string folder = test::makeFolder();
        const std::string path = folder + "p.blob";
        const std::string content = "the quick brown fox jumps over the lazy dog";
        std::string bytes = writeBlob (path, { { "fox.txt", content } });

        PackageRaw package ("");
        ASSERT_EQ (package.load (path.c_str()), 1);

        const test::LogCapture log;
        int size = 0;
        ASSERT_EQ (package.selectFile ("fox.txt", size), 1);
        EXPECT_EQ (size, (int) content.size());
        std::string out ((std::size_t) size + 1, '\0');
        EXPECT_EQ (package.readFile ((unsigned char*) out.data(), size + 1), 0);
        EXPECT_EQ (package.selectFile ("Fox.txt", size), 0);
        ASSERT_EQ (log.errors.size(), 2u);
        EXPECT_EQ (log.errors[0], "PackageFile::readFile(): bad buffer size\n PackageRaw::readFile(): can't read \"fox.txt\" file\n");
        EXPECT_EQ (log.errors[1], "PackageRaw::selectFile(): can't find \"Fox.txt\" file\n");
        package.close();

        // The last byte of the file is the last stored byte of the only entry.
        bytes.back() = (char) (bytes.back() ^ 1);
        test::writeDiskFile (path, bytes);
        ASSERT_EQ (package.load (path.c_str()), 1);
        EXPECT_EQ (readEntry (package, "fox.txt"), "<not read>");
        EXPECT_EQ (log.errors.back(), "PackageRaw::read_data(): CRC error\n PackageRaw::readFile(): can't read \"fox.txt\" file\n");

        // Nothing selected: nothing is read.
        PackageRaw fresh ("");
        ASSERT_EQ (fresh.load (path.c_str()), 1);
        EXPECT_EQ (fresh.readFile ((unsigned char*) out.data(), 1), 0);
    }
}

namespace kvn
{
    TEST (EngineFileSystemPackages, MountOrderRemovalAndTheExternRegistry)
    {
        const std::string app = test::makeFolder ("pk");
        const std::string data = app + "data/res/";
        filesystem_icase.value = 0;
        writeBlob (data + "one.blob", { { "shared.txt", "from one" }, { "only1.txt", "1" } });
        writeBlob (app + "two.blob", { { "shared.txt", "from two" }, { "A.txt", "a" }, { "a.txt", "b" } });
        writeBlob (app + "three.blob", { { "three.txt", "3" } });
        writeBlob (app + "extern.blob", { { "ext.txt", "outside" } });

        {
            EngineFileSystem fs ("");
            FileSystem::setCurrent (&fs);
            ASSERT_EQ (EngineFileSystem::addExternPackage ((app + "extern.blob").c_str()), 1);
            ASSERT_EQ (fs.init (app.c_str(), data.c_str()), 1);

            // The registry first, then the scanned package, then those loaded later.
            ASSERT_EQ (fs.loadPackage ((app + "two.blob").c_str()), 1);
            ASSERT_EQ (fs.loadPackage ((app + "three.blob").c_str(), "blob"), 1);
            ASSERT_EQ (fs.getNumPackages(), 4);
            EXPECT_EQ (fs.findPackage ("data/res/one.blob"), 1);
            EXPECT_EQ (fs.findPackage ((app + "TWO.blob").c_str()), -1);
            EXPECT_EQ (fs.getNumPackageFiles (2), 3);

            EXPECT_EQ (test::readAndClose (fs.getFile ("shared.txt", "rb")), "from one");
            EXPECT_EQ (test::readAndClose (fs.getFile ("ext.txt", "rb")), "outside");
            EXPECT_EQ (fs.getMTime ("ext.txt"), -1);

            EXPECT_EQ (fs.removePackage ("data/res/one.blob"), 1);
            EXPECT_EQ (fs.getPackageName (1), app + "three.blob");
            EXPECT_EQ (test::readAndClose (fs.getFile ("shared.txt", "rb")), "from two");

            // A reload brings back the registry and the scanned packages only.
            fs.reload();
            ASSERT_EQ (fs.getNumPackages(), 2);
            EXPECT_EQ (fs.getPackageName (1), std::string ("data/res/one.blob"));
            EXPECT_EQ (fs.getFile ("three.txt", "rb"), nullptr);
            FileSystem::setCurrent (nullptr);
        }

        // The registry outlives the file system; a new one mounts it at once, and clearing the
        // registry unmounts its packages from the current file system.
        EngineFileSystem next ("");
        FileSystem::setCurrent (&next);
        EXPECT_EQ (next.getNumPackages(), 1);
        EXPECT_EQ (test::readAndClose (next.getFile ("ext.txt", "rb")), "outside");
        EngineFileSystem::clearExternPackages();
        EXPECT_EQ (next.getNumPackages(), 0);
        FileSystem::setCurrent (nullptr);
    }
}
