#pragma once

namespace kvn
{
    class Image;

    /** HDR image files: read only. */
    class ImageFileHDR
    {
    public:
        static int load (Image& image, const char* name);
    };
}
