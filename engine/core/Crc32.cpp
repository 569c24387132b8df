#include "engine/core/Crc32.h"

#include <zlib.h>

namespace kvn
{
    // zlib's crc32 takes and gives the completed checksum, so the running register (kept
    // uncompleted between calls) is complemented on the way in and out.
    void Crc32::update (const void* data, int length) noexcept
    {
        if (data != nullptr && length > 0)
            value = ~(std::uint32_t) ::crc32 ((uLong) ~value, static_cast<const Bytef*> (data), (uInt) length);
    }

    int crc32 (const void* data, int length) noexcept
    {
        if (data == nullptr || length <= 0)
            return 0;

        return (int) (std::uint32_t) ::crc32 (0L, static_cast<const Bytef*> (data), (uInt) length);
    }
}
