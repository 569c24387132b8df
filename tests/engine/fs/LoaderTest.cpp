#include "engine/core/ConsoleVariables.h"
#include "engine/fs/EngineFileSystem.h"
#include "FsTestSupport.h"
#include "../core/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace kvn
{
    namespace
    {
        struct LoaderTree
        {
            LoaderTree()
            {
                app = test::makeFolder ("loader");
                data = app + "data/res/";
                filesystem_icase.value = 0;
                filesystem_memory.value = 64;
                filesystem_delay.value = 0.0f;
            }

            ~LoaderTree()
            {
                filesystem_memory.value = 64;
            }

            std::string app;
            std::string data;
        };

        /** The names in the loaded table, in key order. */
        std::string loadedNames (EngineFileSystem& fs, const std::vector<std::string>& names)
        {
            std::string result;

            for (const std::string& n : names)
                if (fs.validateFile (n.c_str()))
                    result += n + ";";

            return result;
        }
    }

    TEST (EngineFileLoader, ChoosesByPriorityThenStampThenWeight)
    {
        LoaderTree tree;
        test::writeDiskFile (tree.data + "a.txt", "A");
        test::writeDiskFile (tree.data + "b.txt", "B");

        // {priority, stamp} of a.txt and b.txt (equal weights), and the one loaded first.
        struct Case { int priorityA, stampA, priorityB, stampB; const char* first; };
        const Case cases[] =
        {
            { 1, 5, 2, 9, "a.txt;" },
            { 1, 9, 2, 5, "b.txt;" },
            { 3, 5, 3, 5, "b.txt;" },
            { 3, 5, 1, 1, "a.txt;" },
        };

        for (const Case& c : cases)
        {
            EngineFileSystem fs ("");
            fs.init (tree.app.c_str(), tree.data.c_str());
            fs.setFrame (c.stampA);
            ASSERT_EQ (fs.loadFile ("a.txt", c.priorityA), 1);
            fs.setFrame (c.stampB);
            ASSERT_EQ (fs.loadFile ("b.txt", c.priorityB), 1);

            fs.processQueue();
            EXPECT_EQ (loadedNames (fs, { "a.txt", "b.txt" }), c.first);
        }
    }

    TEST (EngineFileLoader, EvictsTheOldestAtTheLimitUnlessAForcedFileWaits)
    {
        LoaderTree tree;
        filesystem_memory.value = 16;
        test::writeDiskFile (tree.data + "big.bin", std::string (16 << 20, 'b'));
        test::writeDiskFile (tree.data + "old.txt", "old");
        test::writeDiskFile (tree.data + "next.txt", "next");
        test::writeDiskFile (tree.data + "urgent.txt", "urgent");

        EngineFileSystem fs ("");
        fs.init (tree.app.c_str(), tree.data.c_str());
        const std::vector<std::string> all { "big.bin", "next.txt", "old.txt", "urgent.txt" };

        fs.setFrame (1);
        fs.loadFile ("old.txt");
        fs.processQueue();
        fs.setFrame (2);
        fs.loadFile ("big.bin");
        fs.processQueue();
        EXPECT_EQ (loadedNames (fs, all), "big.bin;old.txt;");

        // Nothing queued: nothing is evicted however much is held.
        fs.processQueue();
        EXPECT_EQ (loadedNames (fs, all), "big.bin;old.txt;");

        fs.setFrame (3);
        fs.loadFile ("next.txt");
        fs.loadFile ("urgent.txt");
        fs.processQueue();
        EXPECT_EQ (loadedNames (fs, all), "big.bin;");

        EXPECT_EQ (fs.forceFile ("urgent.txt"), 1);
        fs.processQueue();
        EXPECT_EQ (loadedNames (fs, all), "big.bin;urgent.txt;");

        fs.processQueue();
        EXPECT_EQ (loadedNames (fs, all), "urgent.txt;");
        EXPECT_EQ (fs.checkFile ("next.txt"), 1);
    }

    TEST (EngineFileLoader, QueueStatesMessagesAndFailedReads)
    {
        LoaderTree tree;
        test::writeDiskFile (tree.data + "file.txt", "bytes");
        test::writeDiskFile (tree.data + "empty.txt", "");
        test::writeDiskFile (tree.data + "gone.txt", "soon gone");

        EngineFileSystem fs ("");
        fs.init (tree.app.c_str(), tree.data.c_str());

        const test::LogCapture log;
        EXPECT_EQ (fs.loadFile ("nowhere.txt"), 0);
        EXPECT_EQ (fs.forceFile ("file.txt"), 0);
        EXPECT_EQ (fs.checkFile ("file.txt"), 0);
        EXPECT_TRUE (log.errors.empty());

        EXPECT_EQ (fs.loadFile ("file.txt"), 1);
        EXPECT_EQ (fs.loadFile ("file.txt"), 0);
        EXPECT_EQ (fs.checkFile ("file.txt"), 1);
        EXPECT_EQ (fs.validateFile ("file.txt"), 0);
        fs.processQueue();
        EXPECT_EQ (fs.validateFile ("file.txt"), 1);
        EXPECT_EQ (fs.loadFile ("file.txt"), 0);
        ASSERT_EQ (log.errors.size(), 2u);
        EXPECT_EQ (log.errors[0], "FileSystem::loadFile(): \"file.txt\" file is already queued\n");
        EXPECT_EQ (log.errors[1], "FileSystem::loadFile(): \"file.txt\" file is already loaded\n");

        // A loaded file is handed over once; then the disk is read again.
        test::writeDiskFile (tree.data + "file.txt", "changed");
        EXPECT_EQ (test::readAndClose (fs.getFile ("file.txt", "rb")), "bytes");
        EXPECT_EQ (fs.validateFile ("file.txt"), 0);
        EXPECT_EQ (test::readAndClose (fs.getFile ("file.txt", "rb")), "changed");

        fs.loadFile ("empty.txt");
        fs.processQueue();
        EXPECT_EQ (test::readAndClose (fs.getFile ("empty.txt", "rb")), "");

        // A failed read hides the name once.
        fs.loadFile ("gone.txt");
        juce::File (juce::String (tree.data + "gone.txt")).deleteFile();
        fs.processQueue();
        EXPECT_EQ (fs.validateFile ("gone.txt"), 1);
        test::writeDiskFile (tree.data + "gone.txt", "back");
        EXPECT_EQ (fs.getFile ("gone.txt", "rb"), nullptr);
        EXPECT_EQ (test::readAndClose (fs.getFile ("gone.txt", "rb")), "back");

        fs.loadFile ("file.txt");
        EXPECT_EQ (fs.removeFile ("file.txt"), 1);
        EXPECT_EQ (fs.removeFile ("file.txt"), 0);
        fs.loadFile ("file.txt");
        fs.processQueue();
        EXPECT_EQ (fs.removeFile ("file.txt"), 1);
        EXPECT_EQ (fs.validateFile ("file.txt"), 0);
    }

    TEST (EngineFileLoader, StressOfTheLoaderThreadAgainstTheEngineThread)
    {
        LoaderTree tree;
        constexpr int numFiles = 500;
        std::vector<std::string> names, contents;
        std::mt19937 random (38);

        for (int i = 0; i < numFiles; ++i)
        {
            names.push_back ("f" + std::to_string (i) + ".bin");
            std::string bytes (1 + random() % 6000, '\0');

            for (char& c : bytes)
                c = (char) random();

            contents.push_back (bytes);
            test::writeDiskFile (tree.data + "set/" + names.back(), bytes);
        }

        auto fs = std::make_unique<EngineFileSystem> ("");
        fs->init (tree.app.c_str(), tree.data.c_str());
        ASSERT_EQ (fs->startLoader(), 1);

        for (int i = 0; i < numFiles; ++i)
            ASSERT_EQ (fs->loadFile (names[(std::size_t) i].c_str(), (int) (random() % 5), (float) (random() % 7)), 1);

        int mismatches = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (20);

        for (int step = 0; step < 4000 && std::chrono::steady_clock::now() < until; ++step)
        {
            fs->setFrame (step);
            const std::size_t i = random() % numFiles;
            const char* name = names[i].c_str();

            switch (random() % 4)
            {
                case 0:
                    if (test::readAndClose (fs->getFile (name, "rb")) != contents[i])
                        ++mismatches;
                    break;
                case 1:  fs->forceFile (name); break;
                case 2:  fs->removeFile (name); break;
                default: fs->checkFile (name); break;
            }
        }

        // Everything still waiting or loaded reads back exactly.
        for (int i = 0; i < numFiles; ++i)
            if (test::readAndClose (fs->getFile (names[(std::size_t) i].c_str(), "rb")) != contents[(std::size_t) i])
                ++mismatches;

        EXPECT_EQ (mismatches, 0);

        // Shut down with work still queued.
        for (int i = 0; i < numFiles; ++i)
            fs->loadFile (names[(std::size_t) i].c_str());

        const auto start = std::chrono::steady_clock::now();
        fs.reset();
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));
    }
}
