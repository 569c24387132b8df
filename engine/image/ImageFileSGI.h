#pragma once

namespace kvn
{
    class Image;

    /** SGI image files: read only. */
    class ImageFileSGI
    {
    public:
        static int load (Image& image, const char* name);
    };
}
