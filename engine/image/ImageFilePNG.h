#pragma once

namespace kvn
{
    class Image;

    /** PNG image files: read and written. */
    class ImageFilePNG
    {
    public:
        static int load (Image& image, const char* name);
        static int save (const Image& image, const char* name);
    };
}
