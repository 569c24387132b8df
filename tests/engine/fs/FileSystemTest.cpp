#include "engine/core/ConsoleVariables.h"
#include "engine/core/File.h"
#include "engine/fs/EngineFileSystem.h"
#include "engine/fs/PackageRaw.h"
#include "FsTestSupport.h"
#include "../core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kvn
{
    namespace
    {
        /** A generated application folder with a data tree, and the settings restored after. */
        struct DataTree
        {
            DataTree()
            {
                app = test::makeFolder ("app");
                data = app + "data/res/";
                filesystem_icase.value = 0;
                filesystem_mmap.value = 1;
                filesystem_ignore.value = ".svn";
            }

            ~DataTree()
            {
                filesystem_icase.value = 0;
                filesystem_mmap.value = 1;
            }

            void add (const std::string& name, const std::string& bytes)   { test::writeDiskFile (data + name, bytes); }

            std::string app;
            std::string data;
        };

        std::string keysOf (const EngineFileSystem& fs)
        {
            Vector<Str> names;
            fs.getFileNames (names);
            std::string joined;

            for (const Str& n : names)
                joined += std::string (n.get()) + ";";

            return joined;
        }
    }

    TEST (EngineFileSystemIndex, SuffixLookupsAndCaseFolding)
    {
        DataTree tree;
        tree.add ("textures/Wall.dds", "wall");
        tree.add ("notes.txt", "n");
        tree.add (".svn/entries", "x");
        tree.add ("sub/.svn/deep/more.txt", "x");

        EngineFileSystem fs ("");
        ASSERT_EQ (fs.init (tree.app.c_str(), tree.data.c_str()), 1);
        EXPECT_EQ (keysOf (fs), "data/res/notes.txt;data/res/textures/Wall.dds;");

        const std::string absolute = tree.app + "data/res/textures/Wall.dds";
        struct Case { const char* name; bool found; };
        const Case cases[] =
        {
            { "textures/Wall.dds", true },
            { "Wall.dds", true },
            { "res/textures/Wall.dds", true },
            { "data/res/textures/Wall.dds", true },
            { absolute.c_str(), true },
            { "other/Wall.dds", false },
            { "all.dds", false },
            { "textures/wall.dds", false },
            { "entries", false },
        };

        for (const Case& c : cases)
            EXPECT_EQ (fs.isFile (c.name), c.found ? 1 : 0) << c.name;

        EXPECT_STREQ (fs.getFileName ("Wall.dds").get(), "data/res/textures/Wall.dds");
        EXPECT_STREQ (fs.getFileName ("nowhere.dds").get(), "nowhere.dds");
        EXPECT_EQ (test::readAndClose (fs.getFile ("textures/Wall.dds", "rb")), "wall");

        filesystem_icase.value = 1;
        fs.reload();
        EXPECT_EQ (keysOf (fs), "data/res/notes.txt;data/res/textures/wall.dds;");

        std::unique_ptr<FileInterface> file (fs.getFile ("Textures/WALL.dds", "rb"));
        ASSERT_NE (file, nullptr);
        EXPECT_STREQ (file->getName(), "textures/wall.dds");
    }

    TEST (EngineFileSystemIndex, ModifierCandidatesComeInOrder)
    {
        // Which file a modified lookup of a/b/c.dds opens, given the files present.
        struct Case { std::vector<const char*> files; const char* expected; };
        const Case cases[] =
        {
            { { "a/b/c.dds", "a/b/c.low.dds", "a/b.low/c.dds", "a.low/b/c.dds" }, "a/b/c.low.dds" },
            { { "a/b/c.dds", "a/b.low/c.dds", "a.low/b/c.dds" }, "a/b.low/c.dds" },
            { { "a/b/c.dds", "a.low/b/c.dds" }, "a.low/b/c.dds" },
            { { "a/b/c.dds" }, "a/b/c.dds" },
            { { "a/b/c.high.dds", "a/b/c.low.dds" }, "a/b/c.high.dds" },
        };

        for (const Case& c : cases)
        {
            DataTree tree;

            for (const char* f : c.files)
                tree.add (f, f);

            EngineFileSystem fs ("");
            fs.init (tree.app.c_str(), tree.data.c_str());
            fs.addModifier ("high");
            fs.addModifier ("low");
            fs.addModifier ("high");
            EXPECT_EQ (fs.getNumModifiers(), 2);

            EXPECT_EQ (test::readAndClose (fs.getFile ("a/b/c.dds", "rb")), c.expected);
            EXPECT_EQ (std::string (fs.getFileName ("a/b/c.dds").get()), std::string ("data/res/") + c.expected);
        }
    }

    TEST (EngineFileSystemIndex, DiskNamesComeFirstWithoutModifiersAndWritesEnterTheIndex)
    {
        DataTree tree;
        tree.add ("same.txt", "from the index");
        test::writeDiskFile (tree.app + "same.txt", "from the disk");

        EngineFileSystem fs ("");
        fs.init (tree.app.c_str(), tree.data.c_str());
        EXPECT_EQ (test::readAndClose (fs.getFile ("same.txt", "rb")), "from the disk");

        fs.addModifier ("low");
        EXPECT_EQ (test::readAndClose (fs.getFile ("same.txt", "rb")), "from the index");
        fs.clearModifiers();

        // A new file written by name lands in the data folder and is found afterwards.
        {
            std::unique_ptr<FileInterface> out (fs.getFile ("saved/new.txt", "wb"));
            EXPECT_EQ (out, nullptr);  // its folder does not exist yet
        }

        std::unique_ptr<FileInterface> out (fs.getFile ("new.txt", "wb"));
        ASSERT_NE (out, nullptr);
        out->write ("fresh", 1, 5);
        out.reset();

        EXPECT_EQ (test::readDiskFile (tree.data + "new.txt"), "fresh");
        EXPECT_EQ (fs.isFile ("new.txt"), 1);
        EXPECT_GT (fs.getMTime ("new.txt"), 0);
        EXPECT_EQ (fs.getMTime ("missing.txt"), -1);
        EXPECT_EQ (fs.getMTime (""), 0);
        EXPECT_EQ (fs.getFile ("", "rb"), nullptr);
    }

    // A short name that the disk does not hold under the name itself (nor the data prefix + name)
    // comes from the index; the disk is asked again as soon as a file may have appeared there,
    // in whichever way it arrives.
    TEST (EngineFileSystemIndex, DiskNamesThatMissedAreFoundOnceTheyAppear)
    {
        struct Case { const char* name; const char* created; bool renamed; };
        const Case cases[] =
        {
            { "x.txt", "x.txt", false },                    // beside the application
            { "x.txt", "data/res/x.txt", false },           // the data prefix + name
            { "x.txt", "x.txt", true },                     // moved in from elsewhere
            { "new/x.txt", "new/x.txt", false },            // in a folder made afterwards
            { "new/x.txt", "data/res/new/x.txt", true },
        };

        for (const Case& c : cases)
        {
            DataTree tree;
            tree.add (std::string ("deep/") + c.name, "index");
            const std::string outside = test::makeFolder ("outside");

            EngineFileSystem fs ("");
            fs.init (tree.app.c_str(), tree.data.c_str());

            for (int round = 0; round < 2; ++round)
                EXPECT_EQ (test::readAndClose (fs.getFile (c.name, "rb")), "index") << c.created;

            if (c.renamed)
            {
                test::writeDiskFile (outside + "staged", "disk");
                test::writeDiskFile (tree.app + c.created, "");
                std::remove ((tree.app + c.created).c_str());
                ASSERT_EQ (std::rename ((outside + "staged").c_str(), (tree.app + c.created).c_str()), 0);
            }
            else
            {
                test::writeDiskFile (tree.app + c.created, "disk");
            }

            EXPECT_EQ (test::readAndClose (fs.getFile (c.name, "rb")), "disk") << c.created;

            // Gone again: the index's file once more.
            std::remove ((tree.app + c.created).c_str());
            EXPECT_EQ (test::readAndClose (fs.getFile (c.name, "rb")), "index") << c.created;
        }

        // Names that miss everywhere: the index gaining a file (by a scan or by a write) is seen
        // at once, without any folder of the disk attempts changing.
        DataTree tree;
        const std::string outside = test::makeFolder ("outside");
        test::writeDiskFile (outside + "late.txt", "late");

        EngineFileSystem fs ("");
        fs.init (tree.app.c_str(), tree.data.c_str());
        EXPECT_EQ (fs.getFile ("late.txt", "rb"), nullptr);
        EXPECT_EQ (fs.getFile ("late.txt", "rb"), nullptr);
        EXPECT_EQ (fs.addFile ((outside + "late.txt").c_str()), 1);
        EXPECT_EQ (test::readAndClose (fs.getFile ("late.txt", "rb")), "late");

        // A first lookup in a folder that earlier misses have listed asks the disk afresh.
        test::writeDiskFile (tree.app + "fresh.txt", "fresh");
        EXPECT_EQ (test::readAndClose (fs.getFile ("fresh.txt", "rb")), "fresh");

        EXPECT_EQ (fs.getFile ("made.txt", "rb"), nullptr);
        {
            std::unique_ptr<FileInterface> out (fs.getFile ("made.txt", "wb"));
            ASSERT_NE (out, nullptr);
            out->write ("made", 1, 4);
        }
        EXPECT_EQ (test::readAndClose (fs.getFile ("made.txt", "rb")), "made");
    }

    TEST (EngineFileSystemIndex, LinkFilesAreFollowedOnceEvenWhenTheyLoop)
    {
        DataTree tree;
        tree.add ("own.txt", "own");
        test::writeDiskFile (tree.app + "extra/far.txt", "far");
        // Empty lines, a line naming its own folder and a link back from the linked folder.
        tree.add ("links.ulink", "\n../../extra\n.\n\n");
        test::writeDiskFile (tree.app + "extra/back.ulink", "../data/res\n");

        EngineFileSystem fs ("");
        fs.init (tree.app.c_str(), tree.data.c_str());

        EXPECT_EQ (fs.isFile ("far.txt"), 1);
        EXPECT_EQ (fs.isFile ("own.txt"), 1);
        EXPECT_EQ (test::readAndClose (fs.getFile ("far.txt", "rb")), "far");
    }

    TEST (EngineFileSystemTables, BufferFilesAreSharedAndNeverTruncated)
    {
        DataTree tree;
        filesystem_icase.value = 1;
        EngineFileSystem fs ("");
        fs.init (tree.app.c_str(), tree.data.c_str());

        const test::LogCapture log;
        EXPECT_EQ (fs.addBufferFile ("Log.txt"), 1);
        EXPECT_EQ (fs.addBufferFile ("log.txt"), 0);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "FileSystem::addBufferFile(): \"log.txt\" file is already buffered\n");

        {
            File_t file;
            FileSystem::setCurrent (&fs);
            ASSERT_EQ (file.open ("LOG.txt", "wb"), 1);
            file.write ("abc", 1, 3);
            file.close();
            FileSystem::setCurrent (nullptr);
        }

        EXPECT_EQ (test::readAndClose (fs.getFile ("log.txt", "rb")), "abc");

        {
            std::unique_ptr<FileInterface> again (fs.getFile ("log.txt", "wb"));
            again->write ("x", 1, 1);
        }

        EXPECT_EQ (test::readAndClose (fs.getFile ("log.txt", "rb")), "xbc");

        // A buffer removed while a file reads it stays alive until that file closes.
        std::unique_ptr<FileInterface> open (fs.getFile ("log.txt", "rb"));
        EXPECT_EQ (fs.removeBufferFile ("log.txt"), 1);
        EXPECT_EQ (fs.removeBufferFile ("log.txt"), 0);
        EXPECT_EQ (fs.isBufferFile ("log.txt"), 0);
        EXPECT_EQ (test::readAndClose (open.release()), "xbc");
    }

    TEST (EngineFileSystemTables, CachedCopiesOutliveTheirEntryAndFailedCopiesHideTheFile)
    {
        DataTree tree;
        tree.add ("cached.txt", "original");

        EngineFileSystem fs ("");
        fs.init (tree.app.c_str(), tree.data.c_str());

        const test::LogCapture log;
        EXPECT_EQ (fs.addCacheFile ("cached.txt"), 1);
        EXPECT_EQ (fs.addCacheFile ("cached.txt"), 0);
        EXPECT_EQ (fs.addCacheFile ("absent.txt"), 0);
        ASSERT_EQ (log.errors.size(), 2u);
        EXPECT_EQ (log.errors[0], "FileSystem::addCacheFile(): \"cached.txt\" file is already cached\n");
        EXPECT_EQ (log.errors[1], "FileSystem::addCacheFile(): can't open \"absent.txt\" file\n");

        test::writeDiskFile (tree.data + "cached.txt", "changed on disk");
        EXPECT_EQ (test::readAndClose (fs.getFile ("cached.txt", "rb")), "original");

        std::unique_ptr<FileInterface> open (fs.getFile ("cached.txt", "rb"));
        EXPECT_EQ (fs.removeCacheFile ("cached.txt"), 1);
        EXPECT_EQ (fs.isCacheFile ("cached.txt"), 0);
        EXPECT_EQ (test::readAndClose (open.release()), "original");
        EXPECT_EQ (test::readAndClose (fs.getFile ("cached.txt", "rb")), "changed on disk");

        // An empty disk file cannot be mapped; through the index it comes from the C library.
        test::writeDiskFile (tree.data + "short.txt", "");
        EXPECT_EQ (fs.getFile ("short.txt", "rb"), nullptr);
        fs.addFile ((tree.data + "short.txt").c_str());
        EXPECT_EQ (fs.addCacheFile ("short.txt"), 1);
        EXPECT_EQ (test::readAndClose (fs.getFile ("short.txt", "rb")), "");
    }
}
