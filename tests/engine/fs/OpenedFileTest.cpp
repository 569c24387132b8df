#include "engine/core/FileStdio.h"
#include "engine/fs/FileBuffer.h"
#include "engine/fs/FileMap.h"
#include "engine/fs/FileMemory.h"
#include "FsTestSupport.h"

#include <gtest/gtest.h>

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
