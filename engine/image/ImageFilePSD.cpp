#include "engine/image/ImageFilePSD.h"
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
        /** Decodes PackBits runs until the plane is full; runs past its end fail. */
        bool readPackBits (ImageFileInput& in, unsigned char* plane, std::size_t size)
        {
            std::size_t filled = 0;
            while (filled < size)
            {
                std::uint32_t control;
                if (! in.readU8 (control))
                    return false;
                const int n = (int) (std::int8_t) control;
                if (n == -128)
                    continue;
                const std::size_t count = n >= 0 ? (std::size_t) n + 1 : (std::size_t) (1 - n);
                if (count > size - filled)
                    return in.fail ("run past the channel in \"%s\" file");
                if (n >= 0)
                {
                    if (! in.read (plane + filled, count))
                        return false;
                }
                else
                {
                    std::uint32_t value;
                    if (! in.readU8 (value))
                        return false;
                    std::memset (plane + filled, (int) value, count);
                }
                filled += count;
            }
            return true;
        }
    }

    int ImageFilePSD::load (Image& image, const char* name)
    {
        ImageFileInput in ("ImageFilePSD::load", name);
        if (! in.open())
            return 0;

        unsigned char signature[4];
        std::uint32_t version, channels, height, width, depth, mode;
        if (! in.read (signature, 4) || ! in.readU16Big (version) || ! in.skip (6) || ! in.readU16Big (channels)
            || ! in.readU32Big (height) || ! in.readU32Big (width) || ! in.readU16Big (depth) || ! in.readU16Big (mode))
            return 0;

        if (std::memcmp (signature, "8BPS", 4) != 0)
        {
            Log::error ("ImageFilePSD::load(): wrong signature in \"%s\" file\n", name);
            return 0;
        }
        if (version != 1)
        {
            Log::error ("ImageFilePSD::load(): wrong version %d in \"%s\" file\n", (int) version, name);
            return 0;
        }
        if (depth != 8 && depth != 16)
        {
            Log::error ("ImageFilePSD::load(): unsupported depth %d in \"%s\" file\n", (int) depth, name);
            return 0;
        }
        if (mode != 1 && mode != 3 && mode != 7)
        {
            Log::error ("ImageFilePSD::load(): unsupported color mode %d in \"%s\" file\n", (int) mode, name);
            return 0;
        }

        for (int section = 0; section < 3; ++section)
        {
            std::uint32_t length;
            if (! in.readU32Big (length) || ! in.skip (length))
                return 0;
        }
        std::uint32_t compression;
        if (! in.readU16Big (compression))
            return 0;
        if (compression != 0 && ! in.skip ((std::int64_t) height * channels * 2))
            return 0;
        if (depth == 16 && compression != 0)
        {
            Log::error ("ImageFilePSD::load(): unsupported 16 bits compression in \"%s\" file\n", name);
            return 0;
        }
        if (mode != 7 && (channels < 1 || channels > 4))
        {
            Log::error ("ImageFilePSD::load(): unsupported number of channels %d in \"%s\" file\n", (int) channels, name);
            return 0;
        }

        const std::size_t bytes = depth / 8;
        if (height > 0x7fffffff || width > 0x7fffffff || channels < 1
            || ! in.checkSize ((unsigned __int128) width * height * bytes * channels, compression == 0, (int) width, (int) height))
        {
            in.checkSize (~(unsigned __int128) 0, true, (int) width, (int) height);
            return 0;
        }
        const std::uint64_t planeSize = (std::uint64_t) width * height * bytes;

        const int base = depth == 8 ? IMAGE_FORMAT_R8 : IMAGE_FORMAT_R16;
        if (mode == 7)
            image.create3D ((int) width, (int) height, (int) channels, base, 1, 0, 1);
        else
            image.create2D ((int) width, (int) height, base + (int) channels - 1, 1, 0, 1);

        std::vector<unsigned char> plane ((std::size_t) planeSize);
        const std::size_t samples = (std::size_t) width * height;
        for (std::uint32_t k = 0; k < channels; ++k)
        {
            const bool ok = compression != 0 ? readPackBits (in, plane.data(), plane.size()) : in.read (plane.data(), plane.size());
            if (! ok)
            {
                image.clear();
                return 0;
            }
            if (bytes == 2)
                for (std::size_t i = 0; i + 1 < plane.size(); i += 2)
                    std::swap (plane[i], plane[i + 1]);

            if (mode == 7)
            {
                std::memcpy (image.getData() + (std::size_t) k * plane.size(), plane.data(), plane.size());
            }
            else
            {
                unsigned char* dst = image.getData() + (std::size_t) k * bytes;
                const std::size_t step = (std::size_t) channels * bytes;
                for (std::size_t i = 0; i < samples; ++i)
                    std::memcpy (dst + i * step, plane.data() + i * bytes, bytes);
            }
        }
        return 1;
    }

    int ImageFilePSD::save (const Image& image, const char* name)
    {
        const int type = image.getType(), format = image.getFormat();
        if (type != IMAGE_2D && type != IMAGE_3D)
        {
            Log::error ("ImageFilePSD::save(): bad image type %s\n", image.getTypeName());
            return 0;
        }

        int channels = 0, depth = 0, mode = 0;
        if (type == IMAGE_2D && format >= IMAGE_FORMAT_R8 && format <= IMAGE_FORMAT_RGBA16)
        {
            channels = (format & 3) + 1;
            depth = format < IMAGE_FORMAT_R16 ? 8 : 16;
            mode = channels <= 2 ? 1 : 3;
        }
        else if (type == IMAGE_3D && (format == IMAGE_FORMAT_R8 || format == IMAGE_FORMAT_R16))
        {
            channels = std::max (image.getDepth(), 1);
            depth = format == IMAGE_FORMAT_R8 ? 8 : 16;
            mode = 7;
        }
        else
        {
            Log::error ("ImageFilePSD::save(): can't save %s format into the \"%s\" file\n", image.getFormatName(), name);
            return 0;
        }

        ImageFileOutput out ("ImageFilePSD::save", name);
        if (! out.create())
            return 0;

        const int width = std::max (image.getWidth(), 1), height = std::max (image.getHeight(), 1);
        out.write ("8BPS", 4);
        out.writeU16Big (1);
        out.write ("\0\0\0\0\0\0", 6);
        out.writeU16Big ((std::uint32_t) channels);
        out.writeU32Big ((std::uint32_t) height);
        out.writeU32Big ((std::uint32_t) width);
        out.writeU16Big ((std::uint32_t) depth);
        out.writeU16Big ((std::uint32_t) mode);
        out.writeU32Big (0);
        out.writeU32Big (0);
        out.writeU32Big (0);
        out.writeU16Big (0);

        const std::size_t bytes = (std::size_t) depth / 8;
        const std::size_t samples = (std::size_t) width * (std::size_t) height;
        const std::size_t step = mode == 7 ? bytes : (std::size_t) channels * bytes;
        std::vector<unsigned char> plane (samples * bytes);
        for (int k = 0; k < channels; ++k)
        {
            const unsigned char* src = mode == 7 ? image.getData() + (std::size_t) k * samples * bytes
                                                 : image.getData() + (std::size_t) k * bytes;
            for (std::size_t i = 0; i < samples; ++i)
            {
                const unsigned char* s = src + i * step;
                if (bytes == 2)
                {
                    plane[i * 2] = s[1];
                    plane[i * 2 + 1] = s[0];
                }
                else
                {
                    plane[i] = s[0];
                }
            }
            out.write (plane.data(), plane.size());
        }
        return out.commit() ? 1 : 0;
    }
}
