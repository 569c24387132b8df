#include "engine/core/FileStdio.h"
#include "engine/fs/FileBuffer.h"
#include "engine/fs/FileMap.h"
#include "engine/fs/FileMemory.h"
#include "FsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace kvn
{
    namespace
    {
        const unsigned char tenBytes[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 200, 255 };
    }

    // The read-only memory kinds (a borrowed block and a mapped disk file) behave alike.
    TEST (EngineOpenedFile, MemoryKindsClampSeeksAndReadWholeElements)
    {
        const std::string folder = test::makeFolder();
        test::writeDiskFile (folder + "ten.bin", std::string ((const char*) tenBytes, 10));

        std::vector<std::function<FileInterface*()>> makers =
        {
            [] { return new FileMemory ("mem", tenBytes, 10, false); },
            [&] { return FileMap::open ((folder + "ten.bin").c_str(), "ten.bin"); },
        };

        for (auto& make : makers)
        {
            std::unique_ptr<FileInterface> f (make());
            ASSERT_NE (f, nullptr);
            EXPECT_EQ (f->getSize(), 10);

            EXPECT_EQ (f->seekEnd (4), 1);
            EXPECT_EQ (f->tell(), 6);
            f->seekSet (-5);
            EXPECT_EQ (f->tell(), 0);
            f->seekSet (100);
            EXPECT_EQ (f->tell(), 10);
            EXPECT_NE (f->eof(), 0);
            EXPECT_EQ (f->getc(), -1);

            f->seekSet (8);
            EXPECT_EQ (f->getc(), 200);
            EXPECT_EQ (f->getc(), 255);
            EXPECT_EQ (f->getc(), -1);

            // 3 elements of 4 bytes with 10 left: 10 bytes copied, 2 whole elements.
            f->seekSet (0);
            unsigned char out[12] {};
            EXPECT_EQ (f->read (out, 4, 3), 2u);
            EXPECT_EQ (std::memcmp (out, tenBytes, 10), 0);
            EXPECT_EQ (f->tell(), 10);

            EXPECT_EQ (f->write ("x", 1, 1), 0u);
            EXPECT_EQ (f->flush(), 1);
        }

        EXPECT_STREQ (std::unique_ptr<FileMap> (FileMap::open ((folder + "ten.bin").c_str(), "ten.bin"))->getName(), "ten.bin");
    }

    TEST (EngineOpenedFile, EmptyFilesAreNotMappedAndDiskFilesSeekPastTheEnd)
    {
        const std::string folder = test::makeFolder();
        test::writeDiskFile (folder + "empty", "");
        test::writeDiskFile (folder + "ten.bin", std::string ((const char*) tenBytes, 10));

        EXPECT_EQ (FileMap::open ((folder + "empty").c_str()), nullptr);

        // Small files are copied, larger ones mapped: both read the same bytes.
        for (int size : { FileMap::largestCopiedFile, FileMap::largestCopiedFile + 1, 300000 })
        {
            std::string bytes ((std::size_t) size, '\0');

            for (int i = 0; i < size; ++i)
                bytes[(std::size_t) i] = (char) (i * 131 + i / 7);

            test::writeDiskFile (folder + "sized", bytes);
            EXPECT_TRUE (test::readAndClose (FileMap::open ((folder + "sized").c_str())) == bytes) << size;
        }

        EXPECT_EQ (FileMap::open ((folder + "missing").c_str()), nullptr);

        std::unique_ptr<FileStdio> disk (FileStdio::open ((folder + "ten.bin").c_str(), "rb"));
        ASSERT_NE (disk, nullptr);
        disk->seekSet (3);
        EXPECT_EQ (disk->getSize(), 10);
        EXPECT_EQ (disk->tell(), 3);
        EXPECT_EQ (disk->seekEnd (4), 1);
        EXPECT_EQ (disk->tell(), 14);
        EXPECT_EQ (disk->getc(), -1);
        EXPECT_EQ (disk->flush(), 0);
    }

    // A disk file opened for mapping (small ones are read on demand, large ones mapped) answers
    // every pattern of seeks and reads exactly like a memory file over the same bytes.
    TEST (EngineOpenedFile, MappedDiskFilesReadLikeMemoryWhateverTheOrderOfCalls)
    {
        // An op: 'S' seekSet, 'E' seekEnd, 'C' seekCur (arg the offset), 'G' getc, 'R' read of
        // arg bytes as 1-byte items, 'W' read of everything left as items of arg bytes.
        struct Op { char op; std::int64_t arg; };
        const std::vector<std::vector<Op>> scripts =
        {
            { { 'W', 1 } },                                         // the whole file at once
            { { 'W', 7 }, { 'W', 1 } },                             // whole items only, then the tail
            { { 'E', 0 }, { 'S', 0 }, { 'W', 1 } },                 // sized by seeking first
            { { 'S', 33 }, { 'W', 1 }, { 'S', 10 }, { 'R', 5 } },   // the rest, then back again
            { { 'R', 40 }, { 'W', 1 } },                            // a part, then the rest
            { { 'G', 0 }, { 'G', 0 }, { 'C', 5 }, { 'W', 1 } },
            { { 'E', 3 }, { 'W', 4 }, { 'G', 0 }, { 'C', -2 }, { 'R', 10 } },
            { { 'S', 1000000 }, { 'W', 1 }, { 'G', 0 }, { 'S', -4 }, { 'R', 3 } },
        };

        const std::string folder = test::makeFolder();

        for (const int size : { 100, FileMap::largestCopiedFile, FileMap::prefaultedRead * 2 + 3 })
        {
            std::string bytes ((std::size_t) size, '\0');

            for (int i = 0; i < size; ++i)
                bytes[(std::size_t) i] = (char) (i * 29 + i / 5);

            test::writeDiskFile (folder + "f", bytes);

            for (std::size_t s = 0; s < scripts.size(); ++s)
            {
                std::unique_ptr<FileInterface> files[2] =
                {
                    std::make_unique<FileMemory> ("m", (const unsigned char*) bytes.data(), size, false),
                    std::unique_ptr<FileInterface> (FileMap::open ((folder + "f").c_str())),
                };

                ASSERT_NE (files[1], nullptr);
                std::string transcript[2];

                for (int k = 0; k < 2; ++k)
                {
                    FileInterface& f = *files[k];
                    std::string& out = transcript[k];

                    for (const Op& o : scripts[s])
                    {
                        std::vector<char> into ((std::size_t) size + 16, 'z');
                        const std::int64_t before = f.tell();

                        switch (o.op)
                        {
                            case 'S': f.seekSet (o.arg); break;
                            case 'E': f.seekEnd (o.arg); break;
                            case 'C': f.seekCur (o.arg); break;
                            case 'G': out += std::to_string (f.getc()); break;
                            case 'R': out += std::to_string (f.read (into.data(), 1, (std::size_t) o.arg)); break;
                            case 'W': out += std::to_string (f.read (into.data(), (std::size_t) o.arg, (std::size_t) size)); break;
                            default: break;
                        }

                        // The bytes a read copied, partial items included.
                        if (o.op == 'R' || o.op == 'W')
                            out += ":" + std::string (into.data(), (std::size_t) (f.tell() - before));

                        out += "@" + std::to_string (f.tell()) + (f.eof() != 0 ? "e" : "") + ";";
                    }
                }

                EXPECT_TRUE (transcript[0] == transcript[1]) << "size " << size << ", script " << s;
            }
        }
    }

    TEST (EngineOpenedFile, BufferFilesRewindOnlyWhenNotEmpty)
    {
        auto buffer = std::make_shared<Buffer>();

        {
            FileBuffer empty ("b", buffer);
            EXPECT_EQ (empty.tell(), 0);
            EXPECT_EQ (empty.write ("abc", 1, 3), 3u);
        }

        {
            FileBuffer file ("b", buffer);
            EXPECT_EQ (file.tell(), 0);
            EXPECT_EQ (test::readAndClose (new FileBuffer ("b", buffer)), "abc");
        }

        // A later open writes over the start without truncating.
        {
            FileBuffer file ("b", buffer);
            file.write ("x", 1, 1);
        }

        EXPECT_EQ (test::readAndClose (new FileBuffer ("b", buffer)), "xbc");

        // Seeks are not clamped, but reads outside the content touch nothing.
        FileBuffer file ("b", buffer);
        file.seekSet (-20);
        char c = 0;
        EXPECT_EQ (file.read (&c, 1, 1), 0u);
        file.seekSet (50);
        EXPECT_EQ (file.getc(), -1);
    }
}
