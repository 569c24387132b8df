#include "engine/image/ImageFileTGA.h"
#include "engine/image/Image.h"
#include "engine/image/ImageFileInput.h"
#include "engine/image/ImageFileOutput.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kvn
{
    namespace
    {
        /** Reads count elements of size bytes, run-length encoded or not, failing on a short
            file and on runs past the end. */
        bool readTgaPixels (ImageFileInput& in, unsigned char* dest, std::size_t count, std::size_t size, bool encoded)
        {
            if (! encoded)
                return in.read (dest, count * size);

            std::size_t produced = 0;
            while (produced < count)
            {
                std::uint32_t header;
                if (! in.readU8 (header))
                    return false;
                const std::size_t n = (header & 0x7f) + 1;
                if (n > count - produced)
                    return in.fail ("run past the image in \"%s\" file");
                unsigned char* p = dest + produced * size;
                if (header & 0x80)
                {
                    if (! in.read (p, size))
                        return false;
                    for (std::size_t i = 1; i < n; ++i)
                        std::memcpy (p + i * size, p, size);
                }
                else if (! in.read (p, n * size))
                {
                    return false;
                }
                produced += n;
            }
            return true;
        }
    }

    int ImageFileTGA::load (Image& image, const char* name)
    {
        ImageFileInput in ("ImageFileTGA::load", name);
        if (! in.open())
            return 0;

        std::uint32_t idLength, mapType, imageType, mapFirst, mapLength, mapEntry, xOrigin, yOrigin, width, height, depth, descriptor;
        if (! (in.readU8 (idLength) && in.readU8 (mapType) && in.readU8 (imageType) && in.readU16 (mapFirst) && in.readU16 (mapLength)
               && in.readU8 (mapEntry) && in.readU16 (xOrigin) && in.readU16 (yOrigin) && in.readU16 (width) && in.readU16 (height)
               && in.readU8 (depth) && in.readU8 (descriptor) && in.skip (idLength)))
            return 0;

        const bool encoded = imageType >= 9;
        const std::size_t pixels = (std::size_t) width * height;
        int format;
        std::vector<unsigned char> map;

        if (imageType == 1 || imageType == 9)
        {
            if (mapEntry != 24 && mapEntry != 32)
            {
                Log::error ("ImageFileTGA::load(): unsupported colormap size %d in \"%s\" file\n", (int) mapEntry, name);
                return 0;
            }
            format = mapEntry == 24 ? IMAGE_FORMAT_RGB8 : IMAGE_FORMAT_RGBA8;
            map.resize ((std::size_t) mapLength * mapEntry / 8);
            if (! in.checkSize (map.size(), true, (int) width, (int) height) || ! in.read (map.data(), map.size()))
                return 0;
            if (! in.checkSize (pixels * (std::size_t) Image::getFormatPixelSize (format), false, (int) width, (int) height)
                || ! in.checkSize (pixels, ! encoded, (int) width, (int) height))
                return 0;

            std::vector<unsigned char> indices (pixels);
            if (! readTgaPixels (in, indices.data(), pixels, 1, encoded))
                return 0;

            image.create2D ((int) width, (int) height, format, 1, 0, 1);
            const std::size_t entry = mapEntry / 8;
            unsigned char* dst = image.getData();
            for (std::size_t i = 0; i < pixels; ++i, dst += entry)
            {
                if (indices[i] >= mapLength)
                {
                    image.clear();
                    in.fail ("colour index past the colour map in \"%s\" file");
                    return 0;
                }
                const unsigned char* e = map.data() + (std::size_t) indices[i] * entry;
                dst[0] = e[2];
                dst[1] = e[1];
                dst[2] = e[0];
                if (entry == 4)
                    dst[3] = e[3];
            }
        }
        else if (imageType == 2 || imageType == 10 || imageType == 3 || imageType == 11)
        {
            const bool colour = imageType == 2 || imageType == 10;
            if (colour && depth != 24 && depth != 32)
            {
                Log::error ("ImageFileTGA::load(): unsupported pixel size %d in \"%s\" file\n", (int) depth, name);
                return 0;
            }
            if (! colour && depth != 8 && depth != 16)
            {
                Log::error ("ImageFileTGA::load(): unsupported pixel size %d in \"%s\" file\n", (int) depth, name);
                return 0;
            }
            format = colour ? (depth == 24 ? IMAGE_FORMAT_RGB8 : IMAGE_FORMAT_RGBA8) : (depth == 8 ? IMAGE_FORMAT_R8 : IMAGE_FORMAT_RG8);
            const std::size_t size = depth / 8;
            if (! in.checkSize (pixels * size, ! encoded, (int) width, (int) height))
                return 0;

            image.create2D ((int) width, (int) height, format, 1, 0, 1);
            if (! readTgaPixels (in, image.getData(), pixels, size, encoded))
            {
                image.clear();
                return 0;
            }
            if (colour)
            {
                unsigned char* p = image.getData();
                for (std::size_t i = 0; i < pixels; ++i, p += size)
                    std::swap (p[0], p[2]);
            }
        }
        else
        {
            Log::error ("ImageFileTGA::load(): unsupported type %d in \"%s\" file\n", (int) imageType, name);
            return 0;
        }

        if ((descriptor & 0x20) == 0)
            image.flipY();
        return 1;
    }

    int ImageFileTGA::save (const Image& image, const char* name)
    {
        if (image.getType() != IMAGE_2D)
        {
            Log::error ("ImageFileTGA::save(): bad image type %s\n", image.getTypeName());
            return 0;
        }

        int imageType, depth, descriptor;
        switch (image.getFormat())
        {
            case IMAGE_FORMAT_R8:    imageType = 3; depth = 8;  descriptor = 0x20; break;
            case IMAGE_FORMAT_RG8:   imageType = 3; depth = 16; descriptor = 0x20; break;
            case IMAGE_FORMAT_RGB8:  imageType = 2; depth = 24; descriptor = 0x20; break;
            case IMAGE_FORMAT_RGBA8: imageType = 2; depth = 32; descriptor = 0x28; break;
            default:
                Log::error ("ImageFileTGA::save(): can't save %s format into the \"%s\" file\n", image.getFormatName(), name);
                return 0;
        }
        const int width = image.getWidth(), height = image.getHeight();
        if (width > 65535 || height > 65535)
        {
            Log::error ("ImageFileTGA::save(): can't save %dx%d image into the \"%s\" file\n", width, height, name);
            return 0;
        }

        ImageFileOutput out ("ImageFileTGA::save", name);
        if (! out.create())
            return 0;

        out.writeU8 (0);
        out.writeU8 (0);
        out.writeU8 ((std::uint32_t) imageType);
        out.writeU16 (0);
        out.writeU16 (0);
        out.writeU8 (0);
        out.writeU16 (0);
        out.writeU16 (0);
        out.writeU16 ((std::uint32_t) std::max (width, 1));
        out.writeU16 ((std::uint32_t) std::max (height, 1));
        out.writeU8 ((std::uint32_t) depth);
        out.writeU8 ((std::uint32_t) descriptor);

        const std::size_t size = image.getMipmapSize (0);
        if (imageType == 2)
        {
            std::vector<unsigned char> pixels (image.getData(), image.getData() + size);
            const std::size_t ps = (std::size_t) depth / 8;
            for (std::size_t i = 0; i + ps <= size; i += ps)
                std::swap (pixels[i], pixels[i + 2]);
            out.write (pixels.data(), size);
        }
        else
        {
            out.write (image.getData(), size);
        }
        return out.commit() ? 1 : 0;
    }
}
