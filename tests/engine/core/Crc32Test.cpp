#include "engine/core/Crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>
#include <zlib.h>

namespace kvn
{
    TEST (EngineCrc32, CheckValueAndEdgeLengths)
    {
        EXPECT_EQ ((std::uint32_t) crc32 ("123456789", 9), 0xCBF43926u);
        EXPECT_EQ (crc32 ("123456789", 0), 0);
        EXPECT_EQ (crc32 ("123456789", -4), 0);
        EXPECT_EQ ((std::uint32_t) crc32 ("a", 1), 0xE8B7BE43u);

        Crc32 c;
        EXPECT_EQ (c.value, 0u);
        c.begin();
        c.update ("1234", 4);
        c.update ("", 0);
        c.update ("56789", 5);
        EXPECT_EQ ((std::uint32_t) c.end(), 0xCBF43926u);
        EXPECT_EQ (c.value, 0xCBF43926u);
    }

    TEST (EngineCrc32, EqualsZlibOnRandomDataInRandomPieces)
    {
        std::mt19937 random (2024);
        std::vector<unsigned char> data (1 << 20);
        for (auto& b : data)
            b = (unsigned char) random();

        const auto expected = (std::uint32_t) ::crc32 (0L, data.data(), (uInt) data.size());
        EXPECT_EQ ((std::uint32_t) kvn::crc32 (data.data(), (int) data.size()), expected);

        for (int round = 0; round < 5; ++round)
        {
            Crc32 c;
            c.begin();
            size_t done = 0;

            while (done < data.size())
            {
                const size_t piece = std::min (data.size() - done, (size_t) (random() % 3000));
                c.update (data.data() + done, (int) piece);
                done += piece;
            }

            EXPECT_EQ ((std::uint32_t) c.end(), expected) << "round " << round;
        }

        // every alignment and short tail of the eight-byte steps
        for (int offset = 0; offset < 8; ++offset)
            for (int length = 0; length < 40; ++length)
                EXPECT_EQ ((std::uint32_t) kvn::crc32 (data.data() + offset, length),
                           length == 0 ? 0u : (std::uint32_t) ::crc32 (0L, data.data() + offset, (uInt) length));
    }
}
