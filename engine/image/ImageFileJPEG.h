#pragma once

namespace kvn
{
    class Image;

    /** JPEG files through libjpeg: 8-bit gray (R8) and RGB (RGB8). */
    class ImageFileJPEG
    {
    public:
        static int load (Image& image, const char* name);
        /** quality from 0 to 1. */
        static int save (const Image& image, const char* name, float quality);
    };
}
