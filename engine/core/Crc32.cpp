#include "engine/core/Crc32.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace kvn
{
    namespace
    {
        constexpr std::uint32_t polynomial = 0xEDB88320u;
        constexpr int numSlices = 16;

        using Tables = std::array<std::array<std::uint32_t, 256>, numSlices>;

        // tables[0] is the classic byte table; tables[k][n] is the register after byte n and k
        // zero bytes, which lets the loop below fold sixteen bytes per step.
        constexpr Tables makeTables() noexcept
        {
            Tables t {};

            for (std::uint32_t n = 0; n < 256; ++n)
            {
                std::uint32_t c = n;

                for (int bit = 0; bit < 8; ++bit)
                    c = (c & 1u) != 0 ? (c >> 1) ^ polynomial : c >> 1;

                t[0][n] = c;
            }

            for (std::uint32_t n = 0; n < 256; ++n)
                for (int k = 1; k < numSlices; ++k)
                    t[(std::size_t) k][n] = (t[(std::size_t) k - 1][n] >> 8) ^ t[0][t[(std::size_t) k - 1][n] & 0xFFu];

            return t;
        }

        constexpr Tables tables = makeTables();
        static_assert (tables[0][1] == 0x77073096u);

        std::uint32_t fold (std::uint32_t c, const unsigned char* p, std::size_t n) noexcept
        {
            if constexpr (std::endian::native == std::endian::little)
            {
                for (; n >= 16; n -= 16, p += 16)
                {
                    std::uint32_t w[4];
                    std::memcpy (w, p, 16);
                    w[0] ^= c;

                    c = tables[15][w[0] & 0xFFu] ^ tables[14][(w[0] >> 8) & 0xFFu]
                      ^ tables[13][(w[0] >> 16) & 0xFFu] ^ tables[12][w[0] >> 24]
                      ^ tables[11][w[1] & 0xFFu] ^ tables[10][(w[1] >> 8) & 0xFFu]
                      ^ tables[9][(w[1] >> 16) & 0xFFu] ^ tables[8][w[1] >> 24]
                      ^ tables[7][w[2] & 0xFFu] ^ tables[6][(w[2] >> 8) & 0xFFu]
                      ^ tables[5][(w[2] >> 16) & 0xFFu] ^ tables[4][w[2] >> 24]
                      ^ tables[3][w[3] & 0xFFu] ^ tables[2][(w[3] >> 8) & 0xFFu]
                      ^ tables[1][(w[3] >> 16) & 0xFFu] ^ tables[0][w[3] >> 24];
                }
            }

            for (; n > 0; --n, ++p)
                c = (c >> 8) ^ tables[0][(c ^ *p) & 0xFFu];

            return c;
        }
    }

    void Crc32::update (const void* data, int length) noexcept
    {
        if (data != nullptr && length > 0)
            value = fold (value, static_cast<const unsigned char*> (data), (std::size_t) length);
    }

    int crc32 (const void* data, int length) noexcept
    {
        if (data == nullptr || length <= 0)
            return 0;

        return (int) ~fold (0xFFFFFFFFu, static_cast<const unsigned char*> (data), (std::size_t) length);
    }
}
