#include "engine/core/Buffer.h"
#include "engine/core/CacheFile.h"
#include "engine/core/File.h"
#include "engine/core/FileSystem.h"

#include "LogCapture.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace kvn
{
    namespace
    {
        std::vector<unsigned char> bytesOf (Buffer& b)
        {
            return { b.getData(), b.getData() + b.getSize() };
        }

        void appendInt (std::vector<unsigned char>& bytes, std::int32_t v)
        {
            for (int i = 0; i < 4; ++i)
                bytes.push_back ((unsigned char) ((std::uint32_t) v >> (8 * i)));
        }

        void fill (Buffer& b, const std::vector<unsigned char>& bytes)
        {
            b.clear();
            b.write (bytes.data(), 1, bytes.size());
            b.seekSet (0);
        }

        std::string readThrown (Buffer& b)
        {
            try
            {
                b.readString();
            }
            catch (const char* message)
            {
                return message;
            }

            return {};
        }
    }

    TEST (EngineStream, TypedValuesHaveTheirByteLayouts)
    {
        Buffer b;
        b.writeChar (-2);
        b.writeShort (0x1234);
        b.writeInt (0x01020304);
        b.writeLong (0x0102030405060708LL);
        b.writeFloat (1.5f);
        b.writeDouble (-0.25);
        b.writeShortBig (0x1234);
        b.writeIntBig (0x01020304);

        const std::vector<unsigned char> expected = {
            0xFE,
            0x34, 0x12,
            0x04, 0x03, 0x02, 0x01,
            0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
            0x00, 0x00, 0xC0, 0x3F,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0xBF,
            0x12, 0x34,
            0x01, 0x02, 0x03, 0x04,
        };

        EXPECT_EQ (bytesOf (b), expected);

        b.seekSet (0);
        EXPECT_EQ (b.readChar(), -2);
        EXPECT_EQ (b.readShort(), 0x1234);
        EXPECT_EQ (b.readInt(), 0x01020304);
        EXPECT_EQ (b.readLong(), 0x0102030405060708LL);
        EXPECT_EQ (b.readFloat(), 1.5f);
        EXPECT_EQ (b.readDouble(), -0.25);
        EXPECT_EQ (b.readShortBig(), 0x1234);
        EXPECT_EQ (b.readIntBig(), 0x01020304);
        EXPECT_EQ (b.readInt(), 0) << "a short stream reads as 0";

        Buffer arrays;
        const std::int16_t shorts[] = { 1, -1, 0x1234 };
        const std::int32_t ints[] = { 7, -7 };
        const std::int64_t longs[] = { 1LL << 40 };
        const float floats[] = { 0.5f, 2.0f };
        EXPECT_EQ (arrays.writeShortArray (shorts, 3), 1);
        EXPECT_EQ (arrays.writeIntArray (ints, 2), 1);
        EXPECT_EQ (arrays.writeLongArray (longs, 1), 1);
        EXPECT_EQ (arrays.writeFloatArray (floats, 2), 1);
        EXPECT_EQ (arrays.writeIntArray (ints, -1), 0);
        arrays.seekSet (0);

        std::int16_t s[3];
        std::int32_t i[2];
        std::int64_t l[1];
        float f[2];
        EXPECT_EQ (arrays.readShortArray (s, 3), 1);
        EXPECT_EQ (arrays.readIntArray (i, 2), 1);
        EXPECT_EQ (arrays.readLongArray (l, 1), 1);
        EXPECT_EQ (arrays.readFloatArray (f, 2), 1);
        EXPECT_EQ (s[2], 0x1234);
        EXPECT_EQ (i[1], -7);
        EXPECT_EQ (l[0], 1LL << 40);
        EXPECT_EQ (f[1], 2.0f);
        EXPECT_EQ (arrays.readIntArray (i, 1), 0);

        Buffer big;
        fill (big, { 0x12, 0x34, 0xAB, 0xCD, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06 });
        std::int16_t bs[2];
        std::int32_t bi[1];
        EXPECT_EQ (big.readShortArrayBig (bs, 2), 1);
        EXPECT_EQ (big.readIntArrayBig (bi, 1), 1);
        EXPECT_EQ (bi[0], 0x01020304);
        EXPECT_EQ (big.readIntArrayBig (bi, 1), 0) << "two bytes short";
        EXPECT_EQ (bs[0], 0x1234);
        EXPECT_EQ (bs[1], (std::int16_t) 0xABCD);
    }

    TEST (EngineStream, StringRecordsAndTheirFaults)
    {
        Buffer b;
        EXPECT_EQ (b.writeString (""), 1);
        EXPECT_EQ (b.writeString ("engine"), 1);
        EXPECT_EQ (bytesOf (b), (std::vector<unsigned char> { 1, 0, 0, 0, 0, 7, 0, 0, 0, 'e', 'n', 'g', 'i', 'n', 'e', 0 }));

        b.seekSet (0);
        EXPECT_STREQ (b.readString().get(), "");
        EXPECT_STREQ (b.readString().get(), "engine");

        // a long record goes to the heap
        const std::string longText (5000, 'L');
        b.clear();
        b.writeString (longText.c_str());
        b.seekSet (0);
        const auto longBack = b.readString();
        EXPECT_EQ (longBack.size(), (int) longText.size());
        EXPECT_TRUE (std::string (longBack.get()) == longText);

        const std::string message = "Stream::readString(): can't read string\n";
        const std::vector<std::vector<unsigned char>> broken = {
            { 0, 0, 0, 0 },                             // count 0
            { 0xFF, 0xFF, 0xFF, 0xFF },                 // negative
            { 3, 0, 0, 0, 'a', 'b', 'c' },              // last byte not zero
            { 9, 0, 0, 0, 'a', 0 },                     // fewer bytes than the count
            { 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0 },         // a count no engine file holds
            { 2, 0 },                                   // not even a count
        };

        for (const auto& record : broken)
        {
            fill (b, record);
            EXPECT_EQ (readThrown (b), message);
        }
    }

    TEST (EngineStream, TokensLinesAndCopies)
    {
        Buffer b;
        b.puts ("  \"say \\\"hi\\\" now\"  next\tlast");
        b.seekSet (0);
        EXPECT_STREQ (b.readToken().get(), "say \\\"hi\\\" now");
        EXPECT_STREQ (b.readToken().get(), "next");

        char buffer[Stream_t::lineBufferSize];
        EXPECT_EQ (b.readToken (buffer), 4);
        EXPECT_STREQ (buffer, "last");
        EXPECT_STREQ (b.readToken().get(), "");

        b.clear();
        b.puts ("ab\r\ncd");
        b.seekSet (0);
        EXPECT_STREQ (b.readLine().get(), "ab\n");
        EXPECT_STREQ (b.readLine().get(), "cd");

        // the buffer forms keep at most 1023 characters
        const std::string longLine (1500, 'x');
        b.clear();
        b.puts ((longLine + "\nrest").c_str());
        b.seekSet (0);
        EXPECT_EQ (b.readLine (buffer), 1023);
        EXPECT_EQ (std::strlen (buffer), 1023u);
        b.seekSet (0);
        EXPECT_EQ (b.readToken (buffer), 1023);
        EXPECT_STREQ (b.readToken().get(), "rest");

        b.seekSet (2);
        const std::string rest = b.gets().get();
        EXPECT_EQ (rest.size(), 1500u + 5u - 2u);

        Buffer source, dest;
        std::vector<unsigned char> data (10000);
        for (size_t k = 0; k < data.size(); ++k)
            data[k] = (unsigned char) (k * 7);
        source.write (data.data(), 1, data.size());
        source.seekSet (0);

        EXPECT_EQ (source.readStream (dest, 100), 100);
        EXPECT_EQ (dest.writeStream (source, 20000), 9900);
        EXPECT_EQ (bytesOf (dest), data);
    }

    TEST (EngineBuffer, GrowsReadsAndSeeks)
    {
        Buffer b;
        EXPECT_EQ (b.getData(), nullptr);
        EXPECT_EQ (b.getSize(), 0);

        const char ten[] = "0123456789";
        EXPECT_EQ (b.write (ten, 1, 10), 10u);
        EXPECT_EQ (b.getCapacity(), 21);
        EXPECT_EQ (b.getSize(), 10);

        b.seekSet (2);
        EXPECT_EQ (b.write ("abcd", 1, 4), 4u);
        EXPECT_EQ (b.getSize(), 10);
        EXPECT_EQ (std::string ((const char*) b.getData(), 10), "01abcd6789");
        EXPECT_EQ (b.tell(), 6);

        char out[16] = {};
        b.seekEnd (10);
        EXPECT_EQ (b.read (out, 4, 3), 2u) << "10 bytes left: two whole items";
        EXPECT_EQ (b.tell(), 10);
        EXPECT_EQ (b.eof(), 1);
        EXPECT_EQ (b.getc(), -1);

        b.seekSet (1);
        EXPECT_EQ (b.getc(), '1');
        b.seekCur (1);
        EXPECT_EQ (b.getc(), 'b');

        // positions outside the content read nothing and never touch foreign memory
        b.seekSet (-5);
        EXPECT_EQ (b.read (out, 1, 4), 0u);
        EXPECT_EQ (b.write ("x", 1, 1), 0u);
        b.seekSet (1000);
        EXPECT_EQ (b.read (out, 1, 4), 0u);
        EXPECT_EQ (b.getc(), -1);

        // writing after a seek past the end fills the gap with zeros
        b.seekSet (12);
        EXPECT_EQ (b.write ("z", 1, 1), 1u);
        EXPECT_EQ (b.getSize(), 13);
        EXPECT_EQ (b.getData()[10], 0);
        EXPECT_EQ (b.getData()[12], 'z');

        b.resize (4);
        EXPECT_EQ (b.getSize(), 4);
        b.allocate (100);
        EXPECT_EQ (b.getCapacity(), 100);
        EXPECT_EQ (std::string ((const char*) b.getData(), 4), "01ab");
        b.clear();
        EXPECT_EQ (b.getSize(), 0);
        EXPECT_EQ (b.tell(), 0);
    }

    TEST (EngineBuffer, CompressedRecordIsTheHeaderAndZlibsStream)
    {
        std::mt19937 random (99);
        std::vector<unsigned char> content (100000);
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = (unsigned char) (i % 251 < 40 ? random() : i % 13);

        for (const size_t size : { (size_t) 0, (size_t) 1, (size_t) 3000, content.size() })
        {
            Buffer source, record;
            source.write (content.data(), 1, size);
            ASSERT_EQ (source.compress (record), 1);

            std::vector<unsigned char> packed (compressBound ((uLong) size));
            uLongf packedSize = packed.size();
            ASSERT_EQ (compress2 (packed.data(), &packedSize, content.data(), (uLong) size, Z_DEFAULT_COMPRESSION), Z_OK);
            packed.resize (packedSize);

            std::vector<unsigned char> expected;
            appendInt (expected, (std::int32_t) size);
            appendInt (expected, (std::int32_t) packedSize);
            expected.insert (expected.end(), packed.begin(), packed.end());
            EXPECT_EQ (bytesOf (record), expected) << size << " bytes";

            Buffer restored;
            restored.write ("old", 1, 3);
            record.seekSet (0);
            ASSERT_EQ (restored.decompress (record), 1);
            EXPECT_EQ (restored.tell(), 0);
            EXPECT_EQ (restored.getSize(), (int) size);
            EXPECT_TRUE (std::equal (content.begin(), content.begin() + (long) size, restored.getData()));
        }
    }

    TEST (EngineBuffer, RecordsWithWrongSizesFailCleanly)
    {
        const std::string text (5000, 'k');
        Buffer source, good;
        source.write (text.data(), 1, text.size());
        ASSERT_EQ (source.compress (good), 1);
        const auto record = bytesOf (good);
        const auto packedSize = (std::int32_t) record.size() - 8;

        const auto withHeader = [&record] (std::int32_t size, std::int32_t packed)
        {
            std::vector<unsigned char> r;
            appendInt (r, size);
            appendInt (r, packed);
            r.insert (r.end(), record.begin() + 8, record.end());
            return r;
        };

        struct Case { std::vector<unsigned char> bytes; const char* error; };

        auto corrupted = record;
        corrupted[20] ^= 0x55;

        const Case cases[] = {
            { withHeader (4999, packedSize), "Buffer::decompress(): can't decompress data\n" },
            { withHeader (5001, packedSize), "Buffer::decompress(): can't decompress data\n" },
            { withHeader (-1, packedSize), "Buffer::decompress(): wrong data size\n" },
            { withHeader (5000, -8), "Buffer::decompress(): wrong data size\n" },
            { withHeader (0x7FFFFFFF, packedSize), "Buffer::decompress(): wrong data size\n" },
            { withHeader (5000, 0x10000000), "Buffer::decompress(): can't read data\n" },
            { withHeader (5000, packedSize + 1), "Buffer::decompress(): can't read data\n" },
            { withHeader (5000, 2), "Buffer::decompress(): wrong data size\n" },
            { corrupted, "Buffer::decompress(): can't decompress data\n" },
            { { 1, 2, 3 }, "Buffer::decompress(): can't read data\n" },
        };

        for (const auto& c : cases)
        {
            const test::LogCapture log;
            Buffer in, out;
            fill (in, c.bytes);
            out.write ("previous", 1, 8);

            EXPECT_EQ (out.decompress (in), 0);
            EXPECT_EQ (out.getSize(), 0);
            EXPECT_EQ (out.tell(), 0);
            ASSERT_EQ (log.errors.size(), 1u);
            EXPECT_EQ (log.errors[0], c.error);
        }
    }

    //==============================================================================
    TEST (EngineCacheFile, StoresBytesXoredWithItsKey)
    {
        const std::string path = pvl::test::makeTempFolder ("cache").getFullPathName().toStdString() + "/script.cache";
        const unsigned char data[] = { 0x00, 0x11, 0xA7, 0xFF, 'a', 'b' };

        {
            CacheFile out;
            ASSERT_EQ (out.open (path.c_str(), "wb"), 1);
            EXPECT_EQ (out.write (data, 2, 3), 3u);
            EXPECT_EQ (out.write (data, 0, 3), 0u);
            out.writeInt (0x01020304);
        }

        EXPECT_EQ (data[2], 0xA7) << "the caller's bytes stay as they were";

        {
            CacheFile in;
            ASSERT_EQ (in.open (path.c_str(), "rb"), 1);
            unsigned char back[6] = {};
            EXPECT_EQ (in.read (back, 2, 3), 3u);
            EXPECT_EQ (std::memcmp (back, data, 6), 0);
            EXPECT_EQ (in.readInt(), 0x01020304);
        }

        File_t plain;
        ASSERT_EQ (plain.open (path.c_str(), "rb"), 1);
        unsigned char raw[6] = {};
        EXPECT_EQ (plain.read (raw, 1, 6), 6u);

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (raw[i], (unsigned char) (data[i] ^ CacheFile::key));

        EXPECT_EQ (plain.getFile()->getSize(), 10);
        EXPECT_EQ (plain.close(), 1);
        EXPECT_EQ (plain.isOpened(), 0);
        EXPECT_EQ (plain.read (raw, 1, 1), 0u);
        EXPECT_EQ (plain.open ((path + ".missing").c_str(), "rb"), 0);
    }

    TEST (EngineFile, OpensThroughTheInstalledFileSystem)
    {
        struct CountingFileSystem final : FileSystem
        {
            FileInterface* getFile (const char* name, const char* mode) override
            {
                ++requests;
                return FileSystem::getFile (name, mode);
            }

            int requests = 0;
        };

        const std::string path = pvl::test::makeTempFolder ("fs").getFullPathName().toStdString() + "/f.bin";
        CountingFileSystem fileSystem;
        FileSystem::setCurrent (&fileSystem);

        {
            File_t f;
            EXPECT_EQ (f.open (path.c_str(), "wb"), 1);
            EXPECT_EQ (f.writeString ("through"), 1);
        }

        File_t f;
        EXPECT_EQ (f.open (path.c_str(), "rb"), 1);
        EXPECT_STREQ (f.readString().get(), "through");
        FileSystem::setCurrent (nullptr);

        EXPECT_EQ (fileSystem.requests, 2);
    }
}
