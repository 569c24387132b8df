#pragma once

namespace kvn
{
    class Image;

    /** TGA image files: read and written. */
    class ImageFileTGA
    {
    public:
        static int load (Image& image, const char* name);
        static int save (const Image& image, const char* name);
    };
}
