#pragma once

#include <cstdint>

namespace kvn
{
    /** CRC-32 of IEEE 802.3, the checksum of zlib and ZIP (reflected polynomial 0xEDB88320,
        register starting with all bits set, final complement), in one call or piece by piece.
    */
    class Crc32
    {
    public:
        /** Creates a checksum with a zero register. */
        Crc32() noexcept = default;

        /** Starts a new checksum. */
        void begin() noexcept           { value = 0xFFFFFFFFu; }

        /** Folds length bytes into the register. */
        void update (const void* data, int length) noexcept;

        /** Completes the checksum and returns it (the register is complemented in place). */
        int end() noexcept              { value = ~value; return (int) value; }

        /** The running register. */
        std::uint32_t value = 0;
    };

    /** CRC-32 of length bytes (0 when length is 0 or less). */
    int crc32 (const void* data, int length) noexcept;
}
