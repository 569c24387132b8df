#pragma once

namespace kvn
{
    class Image;

    /** PPM image files: read only. */
    class ImageFilePPM
    {
    public:
        static int load (Image& image, const char* name);
    };
}
