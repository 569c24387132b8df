#pragma once

namespace kvn
{
    class Image;

    /** PSD image files: read and written. */
    class ImageFilePSD
    {
    public:
        static int load (Image& image, const char* name);
        static int save (const Image& image, const char* name);
    };
}
