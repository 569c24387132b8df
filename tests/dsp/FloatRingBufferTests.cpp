#include <gtest/gtest.h>

#include "dsp/FloatRingBuffer.h"

#include <numeric>
#include <thread>

TEST (FloatRingBuffer, HoldsItsCapacityAndWrapsInOrder)
{
    cmn::FloatRingBuffer ring (4);
    EXPECT_EQ (ring.getCapacity(), 4);
    EXPECT_EQ (ring.getWriteSpace(), 4);

    const float in[] { 1, 2, 3, 4, 5 };
    EXPECT_EQ (ring.write (in, 5), 4);
    EXPECT_EQ (ring.getWriteSpace(), 0);
    EXPECT_EQ (ring.write (in, 1), 0);

    float out[8] {};
    EXPECT_EQ (ring.read (out, 3), 3);
    EXPECT_EQ (ring.write (in + 2, 3), 3);   // passes the end of the storage
    EXPECT_EQ (ring.getReadSpace(), 4);
    EXPECT_EQ (ring.read (out, 8), 4);

    const float expected[] { 4, 3, 4, 5 };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (out[i], expected[i]);

    EXPECT_EQ (ring.read (out, 1), 0);
}

TEST (FloatRingBuffer, PeekSkipAndReset)
{
    cmn::FloatRingBuffer ring (10);
    const float in[] { 1, 2, 3 };
    ring.write (in, 3);

    float out[8];
    std::fill (std::begin (out), std::end (out), 9.0f);
    EXPECT_EQ (ring.peek (out, 8), 3);
    EXPECT_EQ (ring.getReadSpace(), 3);
    EXPECT_EQ (out[2], 3.0f);

    for (int i = 3; i < 8; ++i)
        EXPECT_EQ (out[i], 0.0f);

    ring.skip (2);
    EXPECT_EQ (ring.getReadSpace(), 1);
    ring.skip (5);
    EXPECT_EQ (ring.getReadSpace(), 0);

    ring.write (in, 3);
    ring.reset();
    EXPECT_EQ (ring.getReadSpace(), 0);
    EXPECT_EQ (ring.getWriteSpace(), 10);
}

TEST (FloatRingBuffer, ResizedKeepsTheUnreadSamplesInOrder)
{
    cmn::FloatRingBuffer ring (5);
    const float in[] { 1, 2, 3, 4, 5 };
    float out[5];
    ring.write (in, 4);
    ring.read (out, 3);
    ring.write (in, 4);   // the ring now holds 4, 1, 2, 3, 4 across its end

    auto larger = ring.resized (8);
    EXPECT_EQ (larger->getReadSpace(), 5);
    EXPECT_EQ (ring.getReadSpace(), 5);
    EXPECT_EQ (larger->read (out, 5), 5);

    const float expected[] { 4, 1, 2, 3, 4 };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (out[i], expected[i]);

    auto smaller = ring.resized (2);
    EXPECT_EQ (smaller->read (out, 5), 2);
    EXPECT_EQ (out[0], 4.0f);
    EXPECT_EQ (out[1], 1.0f);
}

TEST (FloatRingBuffer, OneWriterAndOneReaderPassEverySampleInOrder)
{
    cmn::FloatRingBuffer ring (1000);
    constexpr int total = 2'000'000;

    std::thread writer ([&ring]
    {
        std::vector<float> block (333);
        int next = 0;

        while (next < total)
        {
            const int n = std::min ((int) block.size(), total - next);
            std::iota (block.begin(), block.begin() + n, (float) next);
            int written = 0;

            while (written < n)
                written += ring.write (block.data() + written, n - written);

            next += n;
        }
    });

    std::vector<float> block (257);
    int expected = 0;
    bool inOrder = true;

    while (expected < total)
    {
        const int n = ring.read (block.data(), (int) block.size());

        for (int i = 0; i < n; ++i)
            inOrder = inOrder && block[(size_t) i] == (float) (expected + i);

        expected += n;
    }

    writer.join();
    EXPECT_TRUE (inOrder);
    EXPECT_EQ (ring.getReadSpace(), 0);
}
