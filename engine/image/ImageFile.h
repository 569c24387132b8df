#pragma once

namespace kvn
{
    class Image;

    /** The entry point for image files: picks the reader or writer by the file name's extension
        (".tga", ".jpg", ".png", ".dds", ".psd", ".ppm", ".pgm", ".hdr", SGI names; lower or
        upper case only). Readers leave the image cleared when they fail.
    */
    class ImageFile
    {
    public:
        virtual ~ImageFile() = default;

        static int load (Image& image, const char* name);
        /** DDS only: leaves out the first offset mipmap levels. */
        static int load (Image& image, const char* name, int offset);
        /** DDS only: the header without pixels. */
        static int info (Image& image, const char* name);
        /** quality (0 to 1) is used by the JPEG writer only. */
        static int save (const Image& image, const char* name, float quality);

        /** The text from the last "." of name, or null. */
        static const char* getExtension (const char* name) noexcept;
    };
}
