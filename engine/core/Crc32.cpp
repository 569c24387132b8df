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
        constexpr int numSlices = 8;

        using Tables = std::array<std::array<std::uint32_t, 256>, numSlices>;

        // tables[0] is the classic byte table; tables[k][n] is the register after byte n and k
        // zero bytes, which lets the loop below fold eight bytes per step.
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
                for (; n >= 8; n -= 8, p += 8)
                {
                    std::uint32_t lo, hi;
                    std::memcpy (&lo, p, 4);
                    std::memcpy (&hi, p + 4, 4);
                    lo ^= c;

                    c = tables[7][lo & 0xFFu] ^ tables[6][(lo >> 8) & 0xFFu]
                      ^ tables[5][(lo >> 16) & 0xFFu] ^ tables[4][lo >> 24]
                      ^ tables[3][hi & 0xFFu] ^ tables[2][(hi >> 8) & 0xFFu]
                      ^ tables[1][(hi >> 16) & 0xFFu] ^ tables[0][hi >> 24];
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
