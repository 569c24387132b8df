#include "engine/image/Image.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kvn
{
    int Image::flipY()
    {
        if (data == nullptr)
        {
            Log::error ("Image::flipY(): image is not loaded\n");
            return 0;
        }
        if (type != IMAGE_2D)
        {
            Log::error ("Image::flipY(): can't flip %s image\n", getTypeName());
            return 0;
        }
        if (! isRawFormat() || isCombinedFormat())
        {
            Log::error ("Image::flipY(): can't flip %s image\n", getFormatName());
            return 0;
        }

        num_mipmaps = 1;
        const std::size_t pitch = getPitch (0);
        std::vector<unsigned char> row (pitch);
        for (int y = 0; y < height / 2; ++y)
        {
            unsigned char* a = data + (std::size_t) y * pitch;
            unsigned char* b = data + (std::size_t) (height - 1 - y) * pitch;
            std::memcpy (row.data(), a, pitch);
            std::memcpy (a, b, pitch);
            std::memcpy (b, row.data(), pitch);
        }
        return 1;
    }

    int Image::flipX()
    {
        if (data == nullptr)
        {
            Log::error ("Image::flipX(): image is not loaded\n");
            return 0;
        }
        if (type != IMAGE_2D)
        {
            Log::error ("Image::flipX(): can't flip %s image\n", getTypeName());
            return 0;
        }
        if (! isRawFormat() || isCombinedFormat())
        {
            Log::error ("Image::flipX(): can't flip %s image\n", getFormatName());
            return 0;
        }

        num_mipmaps = 1;
        const std::size_t ps = (std::size_t) getPixelSize();
        unsigned char pixel[16];
        for (int y = 0; y < height; ++y)
        {
            unsigned char* row = data + (std::size_t) y * (std::size_t) width * ps;
            for (int x = 0; x < width / 2; ++x)
            {
                unsigned char* a = row + (std::size_t) x * ps;
                unsigned char* b = row + (std::size_t) (width - 1 - x) * ps;
                std::memcpy (pixel, a, ps);
                std::memcpy (a, b, ps);
                std::memcpy (b, pixel, ps);
            }
        }
        return 1;
    }

    namespace
    {
        struct CubeRotation
        {
            int face, turns;
        };

        const CubeRotation cubeRotateForward[6] = { { 2, 2 }, { 3, 0 }, { 4, 1 }, { 5, 1 }, { 0, 1 }, { 1, -1 } };
        const CubeRotation cubeRotateBackward[6] = { { 4, -1 }, { 5, 1 }, { 0, 2 }, { 1, 0 }, { 2, -1 }, { 3, -1 } };
    }

    int Image::rotate (int steps)
    {
        if (data == nullptr)
        {
            Log::error ("Image::rotate(): image is not loaded\n");
            return 0;
        }
        if (! isRawFormat() || isCombinedFormat())
        {
            Log::error ("Image::rotate(): can't rotate %s image\n", getFormatName());
            return 0;
        }
        if (type == IMAGE_3D || type == IMAGE_2D_ARRAY || (type == IMAGE_CUBE && width != height))
        {
            Log::error ("Image::rotate(): can't rotate %s image\n", getTypeName());
            return 0;
        }

        const int element = elementSize();
        const int n = getPixelSize() / element;

        if (type == IMAGE_2D)
        {
            const int t = steps % 4;
            for (int i = 0; i < std::abs (t); ++i)
            {
                num_mipmaps = 1;
                std::swap (width, height);
                unsigned char* turned = new unsigned char[std::max<std::size_t> (getSize(), 1)];
                if (steps > 0)
                    quarterTurnCW (turned, data, width, height, n, element);
                else
                    quarterTurnCCW (turned, data, width, height, n, element);
                delete[] data;
                data = turned;
            }
            return 1;
        }

        const int t = steps % 3;
        for (int i = 0; i < std::abs (t); ++i)
        {
            const std::size_t oldLayer = getSize() / 6;
            num_mipmaps = 1;
            const std::size_t face = getSize() / 6;
            unsigned char* result = new unsigned char[std::max<std::size_t> (face * 6, 1)];
            std::vector<unsigned char> scratch (face);
            for (int f = 0; f < 6; ++f)
            {
                const CubeRotation r = steps > 0 ? cubeRotateForward[f] : cubeRotateBackward[f];
                const unsigned char* src = data + (std::size_t) r.face * oldLayer;
                unsigned char* dst = result + (std::size_t) f * face;
                if (r.turns == 0)
                    std::memcpy (dst, src, face);
                else if (r.turns == 1)
                    quarterTurnCW (dst, src, width, height, n, element);
                else if (r.turns == -1)
                    quarterTurnCCW (dst, src, width, height, n, element);
                else
                {
                    quarterTurnCW (scratch.data(), src, width, height, n, element);
                    quarterTurnCW (dst, scratch.data(), width, height, n, element);
                }
            }
            delete[] data;
            data = result;
        }
        return 1;
    }

    int Image::copy (const Image& src, int dst_x, int dst_y, int src_x, int src_y, int w, int h)
    {
        if (data == nullptr || src.data == nullptr)
        {
            Log::error ("Image::copy(): image is not loaded\n");
            return 0;
        }
        const bool blocks = isCompressedFormat() != 0;
        if (blocks)
        {
            if (dst_x % 4 != 0 || dst_y % 4 != 0)
            {
                Log::error ("Image::copy(): bad destination coordinates %dx%d\n", dst_x, dst_y);
                return 0;
            }
            if (src_x % 4 != 0 || src_y % 4 != 0)
            {
                Log::error ("Image::copy(): bad source coordinates %dx%d\n", src_x, src_y);
                return 0;
            }
            if (w % 4 != 0 || h % 4 != 0)
            {
                Log::error ("Image::copy(): bad copy coordinates %dx%d\n", w, h);
                return 0;
            }
        }
        if (h <= 0)
            return 1;

        auto inside = [] (const Image& image, int x, int y, int rw, int rh)
        {
            return x >= 0 && y >= 0 && rw >= 0 && (std::int64_t) x + rw <= image.width && (std::int64_t) y + rh <= image.height;
        };
        if (! inside (*this, dst_x, dst_y, w, h) || ! inside (src, src_x, src_y, w, h))
        {
            Log::error ("Image::copy(): can't copy %dx%d rectangle at %d,%d from %d,%d\n", w, h, dst_x, dst_y, src_x, src_y);
            return 0;
        }

        const Image* source = &src;
        Image converted;
        if (src.format != format)
        {
            converted = src;
            if (! converted.convertToFormat (format))
            {
                Log::error ("Image::copy(): can't copy %s image into %s\n", src.getFormatName(), getFormatName());
                return 0;
            }
            source = &converted;
        }

        if (! blocks)
        {
            const std::size_t ps = (std::size_t) getPixelSize();
            for (int y = 0; y < h; ++y)
                std::memcpy (data + ps * ((std::size_t) dst_x + (std::size_t) (dst_y + y) * (std::size_t) width),
                             source->data + ps * ((std::size_t) src_x + (std::size_t) (src_y + y) * (std::size_t) source->width),
                             (std::size_t) w * ps);
        }
        else
        {
            const std::size_t bs = (std::size_t) getPixelSize();
            const std::size_t dstPitch = getPitch (0), srcPitch = source->getPitch (0);
            for (int by = 0; by < h / 4; ++by)
                std::memcpy (data + (std::size_t) (dst_y / 4 + by) * dstPitch + (std::size_t) (dst_x / 4) * bs,
                             source->data + (std::size_t) (src_y / 4 + by) * srcPitch + (std::size_t) (src_x / 4) * bs,
                             (std::size_t) (w / 4) * bs);
        }
        return 1;
    }

    int Image::copy (const Image& src, int dst_channel, int src_channel)
    {
        if (data == nullptr || src.data == nullptr)
        {
            Log::error ("Image::copy(): image is not loaded\n");
            return 0;
        }
        if (! isRawFormat() || isCombinedFormat())
        {
            Log::error ("Image::copy(): can't copy channel in %s image\n", getFormatName());
            return 0;
        }
        if (! src.isRawFormat() || src.isCombinedFormat())
        {
            Log::error ("Image::copy(): can't copy channel in %s image\n", src.getFormatName());
            return 0;
        }
        if (getWidth() != src.getWidth() || getHeight() != src.getHeight() || getDepth() != src.getDepth()
            || num_layers != src.num_layers || num_mipmaps != src.num_mipmaps)
        {
            Log::error ("Image::copy(): can't copy channel in different dimension images\n");
            return 0;
        }
        const int n = channelCount(), sn = src.channelCount();
        if (dst_channel < 0 || dst_channel >= n)
        {
            Log::error ("Image::copy(): can't copy %d channel in %s image\n", dst_channel, getFormatName());
            return 0;
        }
        if (src_channel < 0 || src_channel >= sn)
        {
            Log::error ("Image::copy(): can't copy %d channel in %s image\n", src_channel, src.getFormatName());
            return 0;
        }
        if (format / 4 != src.format / 4)
        {
            Log::error ("Image::copy(): can't copy channel from %s to %s image\n", src.getFormatName(), getFormatName());
            return 0;
        }

        const std::size_t e = (std::size_t) elementSize();
        const std::size_t ps = (std::size_t) getPixelSize(), sps = (std::size_t) src.getPixelSize();
        const std::size_t count = getSize() / ps;
        for (std::size_t i = 0; i < count; ++i)
            std::memmove (data + i * ps + (std::size_t) dst_channel * e, src.data + i * sps + (std::size_t) src_channel * e, e);
        return 1;
    }

    int Image::swap (int a, int b)
    {
        if (data == nullptr)
        {
            Log::error ("Image::swap(): image is not loaded\n");
            return 0;
        }

        const std::size_t size = getSize();
        if (format == IMAGE_FORMAT_R5G6B5 || format == IMAGE_FORMAT_RGBA4 || format == IMAGE_FORMAT_RGB5A1 || format == IMAGE_FORMAT_ATI2)
        {
            if (a < 0 || a > 1 || b < 0 || b > 1)
            {
                Log::error ("Image::swap(): can't swap %d and %d channels in %s image\n", a, b, getFormatName());
                return 0;
            }
            const std::size_t unit = format == IMAGE_FORMAT_ATI2 ? 8 : 1;
            for (std::size_t i = 0; i + 2 * unit <= size; i += 2 * unit)
                std::swap_ranges (data + i + (std::size_t) a * unit, data + i + (std::size_t) a * unit + unit, data + i + (std::size_t) b * unit);
            return 1;
        }
        if (isCompressedFormat())
        {
            Log::error ("Image::swap(): can't swap %s image\n", getFormatName());
            return 0;
        }

        const int n = format == IMAGE_FORMAT_RGB10A2 ? 4 : channelCount();
        if (a < 0 || a >= n || b < 0 || b >= n)
        {
            Log::error ("Image::swap(): can't swap %d and %d channels in %s image\n", a, b, getFormatName());
            return 0;
        }
        if (format == IMAGE_FORMAT_RGB10A2 || a == b)
            return 1;

        const std::size_t e = (std::size_t) elementSize(), ps = (std::size_t) getPixelSize();
        for (std::size_t i = 0; i + ps <= size; i += ps)
            std::swap_ranges (data + i + (std::size_t) a * e, data + i + (std::size_t) a * e + e, data + i + (std::size_t) b * e);
        return 1;
    }

    int Image::set (int channel, int value)
    {
        if (data == nullptr)
        {
            Log::error ("Image::set(): image is not loaded\n");
            return 0;
        }
        if (! isRawFormat() || isCombinedFormat())
        {
            Log::error ("Image::set(): can't set channel in %s image\n", getFormatName());
            return 0;
        }
        const int n = channelCount();
        if (channel < 0 || channel >= n)
        {
            Log::error ("Image::set(): can't set %d channel in %s image\n", channel, getFormatName());
            return 0;
        }

        const std::size_t e = (std::size_t) elementSize(), ps = (std::size_t) getPixelSize(), size = getSize();
        const std::uint32_t bits = (std::uint32_t) value;
        unsigned char raw[4] = { (unsigned char) bits, (unsigned char) (bits >> 8), (unsigned char) (bits >> 16), (unsigned char) (bits >> 24) };
        for (std::size_t i = 0; i + ps <= size; i += ps)
            std::memcpy (data + i + (std::size_t) channel * e, raw, e);
        return 1;
    }
}
