#include "engine/core/Resource.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <memory>
#include <zlib.h>

namespace kvn
{
    namespace
    {
        constexpr unsigned char invalid = 255;

        struct Base64Table
        {
            unsigned char values[128] = {};

            constexpr Base64Table()
            {
                const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

                for (auto& v : values)
                    v = invalid;

                for (int i = 0; i < 64; ++i)
                    values[(int) alphabet[i]] = (unsigned char) i;
            }
        };

        constexpr Base64Table base64;

        int valueOf (char c) noexcept
        {
            const auto u = (unsigned char) c;
            return u < 128 ? base64.values[u] : invalid;
        }

        // Decodes the lines after the header into out until wanted bytes are there; false when
        // the lines end first or hold something that is not Base64.
        bool decodeLines (const char* const* resource, int numEntries, unsigned char* out, int wanted)
        {
            int done = 0;

            for (int entry = 1; entry < numEntries && done < wanted; ++entry)
            {
                const char* line = resource[entry];

                if (line == nullptr)
                    return false;

                for (const char* p = line; *p != 0 && done < wanted; p += 4)
                {
                    if (p[1] == 0 || p[2] == 0 || p[3] == 0)
                        return false;

                    const int a = valueOf (p[0]), b = valueOf (p[1]);

                    if (a == invalid || b == invalid)
                        return false;

                    out[done++] = (unsigned char) ((a << 2) | (b >> 4));

                    if (p[2] == '=')
                        break;

                    const int c = valueOf (p[2]);

                    if (c == invalid)
                        return false;

                    if (done < wanted)
                        out[done++] = (unsigned char) (((b & 15) << 4) | (c >> 2));

                    if (p[3] == '=')
                        break;

                    const int d = valueOf (p[3]);

                    if (d == invalid)
                        return false;

                    if (done < wanted)
                        out[done++] = (unsigned char) (((c & 3) << 6) | d);
                }
            }

            return done == wanted;
        }
    }

    unsigned char* Resource::load (const char* const* resource, int numEntries, int& size)
    {
        size = 0;

        if (resource == nullptr || numEntries < 1 || resource[0] == nullptr)
        {
            Log::error ("Resource::load(): resource is NULL\n");
            return nullptr;
        }

        int packedSize = 0, unpackedSize = 0;

        if (sscanf (resource[0], "%d %d", &packedSize, &unpackedSize) != 2
             || packedSize < 0 || unpackedSize < 0 || packedSize > maxSize || unpackedSize > maxSize)
        {
            Log::error ("Resource::load(): can't get resource size\n");
            return nullptr;
        }

        // The packed bytes are decoded into the end of the block and inflated into its start.
        std::unique_ptr<unsigned char[]> block (new unsigned char[(std::size_t) packedSize + (std::size_t) unpackedSize + 1]);
        unsigned char* packed = block.get() + unpackedSize;
        uLongf unpacked = (uLongf) unpackedSize;

        if (! decodeLines (resource, numEntries, packed, packedSize)
             || uncompress (block.get(), &unpacked, packed, (uLong) packedSize) != Z_OK
             || unpacked != (uLongf) unpackedSize)
        {
            Log::error ("Resource::load(): can't decompress resource\n");
            return nullptr;
        }

        block[(std::size_t) unpackedSize] = 0;
        size = unpackedSize;
        return block.release();
    }
}
