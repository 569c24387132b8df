#include "engine/core/CacheFile.h"

#include <climits>
#include <cstring>
#include <memory>

namespace kvn
{
    std::size_t CacheFile::read (void* ptr, std::size_t size, std::size_t count)
    {
        const std::size_t items = File_t::read (ptr, size, count);
        auto* bytes = static_cast<std::uint8_t*> (ptr);

        for (std::size_t i = 0; i < items * size; ++i)
            bytes[i] ^= key;

        return items;
    }

    std::size_t CacheFile::write (const void* ptr, std::size_t size, std::size_t count)
    {
        if (size == 0 || count == 0 || count > (std::size_t) INT_MAX / size)
            return 0;

        const std::size_t n = size * count;
        std::unique_ptr<std::uint8_t[]> scrambled (new std::uint8_t[n]);
        std::memcpy (scrambled.get(), ptr, n);

        for (std::size_t i = 0; i < n; ++i)
            scrambled[i] ^= key;

        return File_t::write (scrambled.get(), size, count);
    }
}
