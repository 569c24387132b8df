#pragma once

#include <cstdint>

namespace kvn
{
    class Image;

    /** DDS files: every image type and format, legacy header and DX10 record. */
    class ImageFileDDS
    {
    public:
        static int load (Image& image, const char* name);
        /** A plain 2D file without its first offset mipmap levels. */
        static int load (Image& image, const char* name, int offset);
        static int info (Image& image, const char* name);
        static int save (const Image& image, const char* name);

        /** The byte a one-byte channel mask selects: 0 to 3, -1 for no mask. */
        static int get_offset (std::uint32_t mask);
    };
}
