#include "engine/core/math/BlockMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
    /** A buffer with guard bytes around a window at a chosen misalignment. */
    class GuardedBuffer
    {
    public:
        static constexpr size_t guard = 80;
        static constexpr unsigned char guardByte = 0x5A;

        GuardedBuffer (size_t size, size_t misalignment)
            : storage (size + 2 * guard + 32, guardByte), size_ (size)
        {
            auto base = reinterpret_cast<std::uintptr_t> (storage.data()) + guard;
            base = (base + 15) & ~(std::uintptr_t) 15;
            window = reinterpret_cast<unsigned char*> (base + misalignment);
        }

        unsigned char* get() const noexcept  { return window; }

        /** True when every byte outside the window still holds the guard. */
        bool guardsIntact() const
        {
            for (const unsigned char* p = storage.data(); p < window; ++p)
                if (*p != guardByte)
                    return false;

            for (const unsigned char* p = window + size_; p < storage.data() + storage.size(); ++p)
                if (*p != guardByte)
                    return false;

            return true;
        }

    private:
        std::vector<unsigned char> storage;
        size_t size_;
        unsigned char* window;
    };

    //==============================================================================
    /** The fills and copies under test: the engine's entry points, which hand blocks below the
        streaming threshold to the runtime library, and the streaming routines themselves. */
    using Fill = void (*) (void*, int, size_t);
    using Copy = void (*) (void*, const void*, size_t);

    const Fill fills[] = { [] (void* d, int v, size_t n) { kvn::memset (d, v, n); }, kvn::fillStreaming };
    const Copy copies[] = { [] (void* d, const void* s, size_t n) { kvn::memcpy (d, s, n); }, kvn::copyStreaming };

    TEST (BlockMemory, FillIsExactAtEveryMisalignmentAndSize)
    {
        for (const auto fill : fills)
        for (size_t misalignment = 0; misalignment < 16; ++misalignment)
        {
            for (size_t size = 0; size <= 300; ++size)
            {
                GuardedBuffer buffer (size, misalignment);
                fill (buffer.get(), 0xAB, size);

                for (size_t i = 0; i < size; ++i)
                    ASSERT_EQ (buffer.get()[i], 0xAB) << "size " << size << " misalignment " << misalignment << " byte " << i;

                ASSERT_TRUE (buffer.guardsIntact()) << "size " << size << " misalignment " << misalignment;
            }
        }
    }

    TEST (BlockMemory, FillUsesTheLowByteOfTheValue)
    {
        for (const auto fill : fills)
        {
            GuardedBuffer buffer (200, 3);
            fill (buffer.get(), 0x1AB, 200);
            for (size_t i = 0; i < 200; ++i)
                ASSERT_EQ (buffer.get()[i], 0xAB);

            fill (buffer.get(), -1, 200);
            for (size_t i = 0; i < 200; ++i)
                ASSERT_EQ (buffer.get()[i], 0xFF);
            EXPECT_TRUE (buffer.guardsIntact());
        }
    }

    TEST (BlockMemory, CopyIsExactAtEveryMisalignmentPairAndSize)
    {
        std::vector<unsigned char> pattern (400);
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = (unsigned char) (i * 7 + 1);

        for (const auto copy : copies)
        for (size_t dstMisalignment = 0; dstMisalignment < 16; ++dstMisalignment)
        {
            for (size_t srcMisalignment : { (size_t) 0, (size_t) 1, (size_t) 7, (size_t) 12, dstMisalignment })
            {
                for (size_t size = 0; size <= 300; ++size)
                {
                    GuardedBuffer source (size, srcMisalignment), destination (size, dstMisalignment);
                    std::memcpy (source.get(), pattern.data(), size);
                    copy (destination.get(), source.get(), size);

                    ASSERT_EQ (std::memcmp (destination.get(), pattern.data(), size), 0)
                        << "size " << size << " dst " << dstMisalignment << " src " << srcMisalignment;
                    ASSERT_TRUE (destination.guardsIntact()) << "size " << size << " dst " << dstMisalignment;
                    ASSERT_TRUE (source.guardsIntact());
                }
            }
        }
    }

    TEST (BlockMemory, LargeBlocksAcrossTheStreamingThreshold)
    {
        for (size_t size : { kvn::streamingThreshold - 1, kvn::streamingThreshold, kvn::streamingThreshold + 77 })
        {
            GuardedBuffer source (size, 5), destination (size, 11);
            for (size_t i = 0; i < size; ++i)
                source.get()[i] = (unsigned char) (i ^ (i >> 8));

            kvn::memcpy (destination.get(), source.get(), size);
            EXPECT_EQ (std::memcmp (destination.get(), source.get(), size), 0);
            EXPECT_TRUE (destination.guardsIntact());

            kvn::memset (destination.get(), 0x3C, size);
            EXPECT_EQ (destination.get()[0], 0x3C);
            EXPECT_EQ (destination.get()[size - 1], 0x3C);
            EXPECT_EQ (std::count (destination.get(), destination.get() + size, 0x3C), (std::ptrdiff_t) size);
            EXPECT_TRUE (destination.guardsIntact());
        }
    }

    TEST (BlockMemory, BlockLoopsLeaveTheTailAlone)
    {
        GuardedBuffer buffer (200, 0);
        std::memset (buffer.get(), 0, 200);

        kvn::fillBlocks64 (buffer.get(), 0x01020304u, 63);
        for (size_t i = 0; i < 200; ++i)
            ASSERT_EQ (buffer.get()[i], 0);

        kvn::fillBlocks64 (buffer.get(), 0x01020304u, 150);
        std::uint32_t word;
        std::memcpy (&word, buffer.get() + 124, 4);
        EXPECT_EQ (word, 0x01020304u);
        EXPECT_EQ (buffer.get()[128], 0);

        std::vector<unsigned char> source (200, 9);
        kvn::copyBlocks64 (buffer.get(), source.data(), 63);
        EXPECT_EQ (buffer.get()[0], 4);
        kvn::copyBlocks64 (buffer.get(), source.data(), 130);
        EXPECT_EQ (buffer.get()[127], 9);
        EXPECT_EQ (buffer.get()[128], 0);
        EXPECT_TRUE (buffer.guardsIntact());
    }

    TEST (BlockMemory, CompareOrdersByTheFirstDifferingUnsignedByte)
    {
        const unsigned char a[] = { 1, 2, 3, 4, 1 }, b[] = { 1, 2, 3, 4, 2 };
        EXPECT_EQ (kvn::compareMemory (a, b, 5), -1);
        EXPECT_EQ (kvn::compareMemory (b, a, 5), 1);
        EXPECT_EQ (kvn::compareMemory (a, b, 4), 0);
        EXPECT_EQ (kvn::compareMemory (a, b, 0), 0);

        const unsigned char c[] = { 0, 0x80, 0, 0, 0, 0, 0, 0 }, d[] = { 0, 0x7F, 0xFF, 0, 0, 0, 0, 0 };
        EXPECT_EQ (kvn::compareMemory (c, d, 8), 1);
        EXPECT_EQ (kvn::compareMemory (d, c, 8), -1);
    }
}
