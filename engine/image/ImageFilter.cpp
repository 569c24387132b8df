#include "engine/image/Image.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace kvn
{
    namespace
    {
        template <typename T>
        void blurAxis (const T* src, T* dst, int w, int h, int n, int radius, bool vertical)
        {
            using Sum = std::conditional_t<std::is_same_v<T, float>, float, std::int64_t>;
            const std::int64_t window = 2 * (std::int64_t) radius + 1;
            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    T* d = dst + ((std::size_t) y * (std::size_t) w + (std::size_t) x) * (std::size_t) n;
                    for (int c = 0; c < n; ++c)
                    {
                        Sum sum = 0;
                        for (int k = -radius; k <= radius; ++k)
                        {
                            const int sx = vertical ? x : std::clamp (x + k, 0, w - 1);
                            const int sy = vertical ? std::clamp (y + k, 0, h - 1) : y;
                            sum += (Sum) src[((std::size_t) sy * (std::size_t) w + (std::size_t) sx) * (std::size_t) n + (std::size_t) c];
                        }
                        if (window <= 0)
                            d[c] = T (0);
                        else if constexpr (std::is_same_v<T, float>)
                            d[c] = sum / (float) window;
                        else
                            d[c] = (T) (sum / window);
                    }
                }
            }
        }

        template <int E>
        void turnKernel (unsigned char* dest, const unsigned char* src, int outW, int outH, int n, bool clockwise)
        {
            const std::size_t ps = (std::size_t) n * E;
            for (int y = 0; y < outH; ++y)
            {
                for (int x = 0; x < outW; ++x)
                {
                    // The source is outH wide and outW tall.
                    const std::size_t s = clockwise ? (std::size_t) (outW - 1 - x) * (std::size_t) outH + (std::size_t) y
                                                    : (std::size_t) x * (std::size_t) outH + (std::size_t) (outH - 1 - y);
                    std::memcpy (dest + ((std::size_t) y * (std::size_t) outW + (std::size_t) x) * ps, src + s * ps, ps);
                }
            }
        }

        void turn (void* dest, const void* src, int outW, int outH, int n, int element, bool clockwise)
        {
            auto* d = static_cast<unsigned char*> (dest);
            auto* s = static_cast<const unsigned char*> (src);
            if (element == 1)
                turnKernel<1> (d, s, outW, outH, n, clockwise);
            else if (element == 2)
                turnKernel<2> (d, s, outW, outH, n, clockwise);
            else
                turnKernel<4> (d, s, outW, outH, n, clockwise);
        }

        struct CubeCell
        {
            int face, turns;
        };

        const CubeCell cubeBlurCross[6][9] = {
            { { 2, 0 }, { 2, 1 }, { 2, 2 }, { 4, 0 }, { 0, 0 }, { 5, 0 }, { 3, 0 }, { 3, -1 }, { 3, -2 } },
            { { 2, -2 }, { 2, -1 }, { 2, 0 }, { 5, 0 }, { 1, 0 }, { 4, 0 }, { 3, 2 }, { 3, 1 }, { 3, 0 } },
            { { 5, 1 }, { 5, 2 }, { 5, -1 }, { 1, 1 }, { 2, 0 }, { 0, -1 }, { 4, 1 }, { 4, 0 }, { 4, -1 } },
            { { 4, -1 }, { 4, 0 }, { 4, 1 }, { 1, -1 }, { 3, 0 }, { 0, 1 }, { 5, -1 }, { 5, 2 }, { 5, 1 } },
            { { 2, -1 }, { 2, 0 }, { 2, 1 }, { 1, 0 }, { 4, 0 }, { 0, 0 }, { 3, 1 }, { 3, 0 }, { 3, -1 } },
            { { 2, 1 }, { 2, 2 }, { 2, -1 }, { 0, 0 }, { 5, 0 }, { 1, 0 }, { 3, -1 }, { 3, -2 }, { 3, 1 } },
        };
    }

    /** Turns a square face by a number of quarter turns (positive clockwise) into dest. */
    static void turnFaceBy (unsigned char* dest, const unsigned char* src, unsigned char* scratch, int size, int n, int element, int turns)
    {
        const std::size_t bytes = (std::size_t) size * (std::size_t) size * (std::size_t) n * (std::size_t) element;
        if (turns == 0)
        {
            std::memcpy (dest, src, bytes);
            return;
        }
        const bool clockwise = turns > 0;
        const int count = std::abs (turns);
        if (count == 1)
        {
            turn (dest, src, size, size, n, element, clockwise);
            return;
        }
        turn (scratch, src, size, size, n, element, clockwise);
        turn (dest, scratch, size, size, n, element, clockwise);
    }

    void Image::quarterTurnCW (void* dest, const void* src, int out_w, int out_h, int channels, int element_size)
    {
        turn (dest, src, out_w, out_h, channels, element_size, true);
    }

    void Image::quarterTurnCCW (void* dest, const void* src, int out_w, int out_h, int channels, int element_size)
    {
        turn (dest, src, out_w, out_h, channels, element_size, false);
    }

    void Image::blurPass (const unsigned char* src, unsigned char* dst, int w, int h, int radius, bool vertical) const
    {
        const int element = elementSize();
        const int n = getPixelSize() / element;
        if (element == 1)
            blurAxis (src, dst, w, h, n, radius, vertical);
        else if (element == 2)
            blurAxis ((const std::uint16_t*) src, (std::uint16_t*) dst, w, h, n, radius, vertical);
        else
            blurAxis ((const float*) src, (float*) dst, w, h, n, radius, vertical);
    }

    int Image::blur (int radius)
    {
        if (data == nullptr)
        {
            Log::error ("Image::blur(): image is not loaded\n");
            return 0;
        }
        if (! isRawFormat() || isCombinedFormat())
        {
            Log::error ("Image::blur(): can't blur %s image\n", getFormatName());
            return 0;
        }
        if (type == IMAGE_3D || type == IMAGE_2D_ARRAY)
        {
            Log::error ("Image::blur(): can't blur %s image\n", getTypeName());
            return 0;
        }
        if (type == IMAGE_CUBE && width != height)
        {
            Log::error ("Image::blur(): can't blur %dx%d %s image\n", width, height, getTypeName());
            return 0;
        }

        const int original = format;
        if (isHalfFormat())
            convertToFormat (format + 4);

        const int w = width, h = height;
        if (type == IMAGE_2D)
        {
            num_mipmaps = 1;
            std::vector<unsigned char> scratch (getSize());
            blurPass (data, scratch.data(), w, h, radius, true);
            blurPass (scratch.data(), data, w, h, radius, false);
        }
        else
        {
            const std::size_t oldLayer = getSize() / 6;
            const std::size_t ps = (std::size_t) getPixelSize();
            const int element = elementSize();
            const int n = getPixelSize() / element;
            const std::size_t face = (std::size_t) w * (std::size_t) h * ps;
            const std::size_t crossPitch = (std::size_t) (3 * w) * ps;
            num_mipmaps = 1;

            unsigned char* result = new unsigned char[std::max<std::size_t> (face * 6, 1)];
            std::vector<unsigned char> a (face * 9), b (face * 9), scratch (face * 2);
            for (int f = 0; f < 6; ++f)
            {
                for (int cell = 0; cell < 9; ++cell)
                {
                    const CubeCell c = cubeBlurCross[f][cell];
                    unsigned char* turned = scratch.data() + face;
                    turnFaceBy (turned, data + (std::size_t) c.face * oldLayer, scratch.data(), w, n, element, c.turns);
                    const int cr = cell / 3, cc = cell % 3;
                    for (int y = 0; y < h; ++y)
                        std::memcpy (a.data() + (std::size_t) (cr * h + y) * crossPitch + (std::size_t) (cc * w) * ps,
                                     turned + (std::size_t) y * (std::size_t) w * ps, (std::size_t) w * ps);
                }
                blurPass (a.data(), b.data(), 3 * w, 3 * h, radius, true);
                blurPass (b.data() + (std::size_t) h * crossPitch, a.data() + (std::size_t) h * crossPitch, 3 * w, h, radius, false);
                for (int y = 0; y < h; ++y)
                    std::memcpy (result + (std::size_t) f * face + (std::size_t) y * (std::size_t) w * ps,
                                 a.data() + (std::size_t) (h + y) * crossPitch + (std::size_t) w * ps, (std::size_t) w * ps);
            }
            delete[] data;
            data = result;
        }

        if (format != original)
            convertToFormat (original);
        return 1;
    }

    //==============================================================================
    namespace
    {
        template <typename T>
        void extrudePass (const T* src, T* dst, int w, int h)
        {
            static const int offsets[9][2] = { { 0, 0 }, { -1, 0 }, { -1, -1 }, { -1, 1 }, { 1, 0 }, { 1, -1 }, { 1, 1 }, { 0, -1 }, { 0, 1 } };
            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    const T* s = src + ((std::size_t) y * (std::size_t) w + (std::size_t) x) * 4;
                    T* d = dst + ((std::size_t) y * (std::size_t) w + (std::size_t) x) * 4;
                    if (s[3] != 0)
                    {
                        std::copy (s, s + 4, d);
                        continue;
                    }
                    std::uint32_t best = 0;
                    for (const auto& o : offsets)
                    {
                        const int nx = x + o[0], ny = y + o[1];
                        if (nx >= 0 && nx < w && ny >= 0 && ny < h)
                            best = std::max<std::uint32_t> (best, src[((std::size_t) ny * (std::size_t) w + (std::size_t) nx) * 4 + 3]);
                    }
                    if (best == 0)
                    {
                        std::copy (s, s + 4, d);
                        continue;
                    }
                    std::uint64_t sums[4] = {};
                    for (const auto& o : offsets)
                    {
                        const int nx = x + o[0], ny = y + o[1];
                        if (nx < 0 || nx >= w || ny < 0 || ny >= h)
                            continue;
                        const T* p = src + ((std::size_t) ny * (std::size_t) w + (std::size_t) nx) * 4;
                        if (p[3] != best)
                            continue;
                        for (int c = 0; c < 4; ++c)
                            sums[c] += p[c];
                    }
                    const std::uint64_t k = sums[3] / best;
                    d[0] = (T) (sums[0] / k);
                    d[1] = (T) (sums[1] / k);
                    d[2] = (T) (sums[2] / k);
                    d[3] = (T) best;
                }
            }
        }
    }

    int Image::extrude (int passes)
    {
        if (data == nullptr)
        {
            Log::error ("Image::extrude(): image is not loaded\n");
            return 0;
        }
        if (type != IMAGE_2D)
        {
            Log::error ("Image::extrude(): can't extrude %s image\n", getTypeName());
            return 0;
        }
        if (format != IMAGE_FORMAT_RGBA8 && format != IMAGE_FORMAT_RGBA16)
        {
            Log::error ("Image::extrude(): can't extrude %s image\n", getFormatName());
            return 0;
        }

        num_mipmaps = 1;
        std::vector<unsigned char> scratch (getSize());
        for (int pass = 0; pass < passes; ++pass)
        {
            if (format == IMAGE_FORMAT_RGBA8)
                extrudePass (data, scratch.data(), width, height);
            else
                extrudePass ((const std::uint16_t*) data, (std::uint16_t*) scratch.data(), width, height);
            std::memcpy (data, scratch.data(), scratch.size());
        }
        return 1;
    }

    //==============================================================================
    namespace
    {
        template <typename T>
        void normalizeVectors (T* p, std::size_t count, int n, float maximum)
        {
            for (std::size_t i = 0; i < count; ++i, p += n)
            {
                const float x = (float) p[0] / maximum * 2.0f - 1.0f;
                const float y = (float) p[1] / maximum * 2.0f - 1.0f;
                const float z = (float) p[2] / maximum * 2.0f - 1.0f;
                const float length = std::sqrt (x * x + y * y + z * z);
                p[0] = (T) (std::int64_t) ((x / length + 1.0f) * 0.5f * maximum);
                p[1] = (T) (std::int64_t) ((y / length + 1.0f) * 0.5f * maximum);
                p[2] = (T) (std::int64_t) ((z / length + 1.0f) * 0.5f * maximum);
            }
        }

        template <typename T>
        void rebuildZ (T* p, std::size_t count, float maximum)
        {
            for (std::size_t i = 0; i < count; ++i, p += 3)
            {
                const float x = (float) p[0] / maximum * 2.0f - 1.0f;
                const float y = (float) p[1] / maximum * 2.0f - 1.0f;
                const float t = 1.0f - x * x - y * y;
                const float z = t > 1e-6f ? std::sqrt (t) : 0.0f;
                p[2] = (T) (std::int64_t) ((z + 1.0f) * 0.5f * maximum);
            }
        }
    }

    int Image::normalizeRebuildZ()
    {
        const std::size_t count = getSize() / (std::size_t) getPixelSize();
        if (format == IMAGE_FORMAT_RGB16)
            rebuildZ ((std::uint16_t*) data, count, 65535.0f);
        else
            rebuildZ (data, count, 255.0f);
        return 1;
    }

    int Image::normalize()
    {
        if (data == nullptr)
        {
            Log::error ("Image::normalize(): image is not loaded\n");
            return 0;
        }

        const std::size_t count = getSize() / std::max<std::size_t> ((std::size_t) getPixelSize(), 1);
        switch (format)
        {
            case IMAGE_FORMAT_RGB8:
            case IMAGE_FORMAT_RGBA8:
                normalizeVectors (data, count, format == IMAGE_FORMAT_RGB8 ? 3 : 4, 255.0f);
                return 1;
            case IMAGE_FORMAT_RGB16:
            case IMAGE_FORMAT_RGBA16:
                normalizeVectors ((std::uint16_t*) data, count, format == IMAGE_FORMAT_RGB16 ? 3 : 4, 65535.0f);
                return 1;
            case IMAGE_FORMAT_RG16:
                if (! convertToFormat (IMAGE_FORMAT_RGB16))
                    return 0;
                return normalizeRebuildZ();
            case IMAGE_FORMAT_RG8:
            case IMAGE_FORMAT_ATI2:
                if (! convertToFormat (IMAGE_FORMAT_RGB8))
                    return 0;
                return normalizeRebuildZ();
            case IMAGE_FORMAT_DXT5:
            {
                if (! convertToFormat (IMAGE_FORMAT_RGBA8))
                    return 0;
                const std::size_t pixels = getSize() / 4;
                for (std::size_t i = 0; i < pixels; ++i)
                {
                    data[i * 4] = data[i * 4 + 1];
                    data[i * 4 + 1] = data[i * 4 + 3];
                }
                if (! convertToFormat (IMAGE_FORMAT_RGB8))
                    return 0;
                return normalizeRebuildZ();
            }
            default:
                Log::error ("Image::normalize(): can't normalize %s image\n", getFormatName());
                return 0;
        }
    }

    int Image::expand()
    {
        if (data == nullptr)
        {
            Log::error ("Image::expand(): image is not loaded\n");
            return 0;
        }

        const std::size_t size = getSize();
        if (format <= IMAGE_FORMAT_RGBA8)
        {
            for (std::size_t i = 0; i < size; ++i)
                data[i] ^= 0x80;
        }
        else if (format <= IMAGE_FORMAT_RGBA16)
        {
            for (std::size_t i = 1; i < size; i += 2)
                data[i] ^= 0x80;
        }
        else if (format == IMAGE_FORMAT_ATI1)
        {
            for (std::size_t i = 0; i + 8 <= size; i += 8)
            {
                data[i] ^= 0x80;
                data[i + 1] ^= 0x80;
            }
        }
        else if (format == IMAGE_FORMAT_ATI2)
        {
            for (std::size_t i = 0; i + 16 <= size; i += 16)
            {
                data[i] ^= 0x80;
                data[i + 1] ^= 0x80;
                data[i + 8] ^= 0x80;
                data[i + 9] ^= 0x80;
            }
        }
        else
        {
            Log::error ("Image::expand(): can't expand %s image\n", getFormatName());
            return 0;
        }
        return 1;
    }

    //==============================================================================
    namespace
    {
        template <typename T>
        void blendRect (unsigned char* dstData, int dstWidth, int dn, const unsigned char* srcData, int srcWidth, int sn,
                        int dx, int dy, int sx, int sy, int w, int h, float weight, bool over, float maximum)
        {
            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    T* d = (T*) dstData + ((std::size_t) (dy + y) * (std::size_t) dstWidth + (std::size_t) (dx + x)) * (std::size_t) dn;
                    const T* s = (const T*) srcData + ((std::size_t) (sy + y) * (std::size_t) srcWidth + (std::size_t) (sx + x)) * (std::size_t) sn;
                    if (! over)
                    {
                        for (int c = 0; c < dn; ++c)
                        {
                            const float v = (float) d[c] + (float) (std::int64_t) ((float) s[c] * weight);
                            d[c] = (T) std::clamp (v, 0.0f, maximum);
                        }
                    }
                    else
                    {
                        const float a = ((float) s[sn - 1] * weight) / maximum;
                        for (int c = 0; c < dn; ++c)
                        {
                            const float v = std::trunc ((float) s[c] * a + (float) d[c] * (1.0f - a));
                            d[c] = (T) std::clamp (v, 0.0f, maximum);
                        }
                    }
                }
            }
        }

        bool rectInside (const Image& image, int x, int y, int w, int h) noexcept
        {
            return x >= 0 && y >= 0 && w >= 0 && h >= 0
                   && (std::int64_t) x + w <= image.getWidth() && (std::int64_t) y + h <= image.getHeight();
        }
    }

    int Image::blend (const Image& src, int dst_x, int dst_y, int src_x, int src_y, int w, int h, float weight)
    {
        if (data == nullptr || src.data == nullptr)
        {
            Log::error ("Image::blend(): image is not loaded\n");
            return 0;
        }
        if ((unsigned char) format > IMAGE_FORMAT_RGBA16)
        {
            Log::error ("Image::blend(): can't blend %s image\n", getFormatName());
            return 0;
        }
        if ((unsigned char) src.format > IMAGE_FORMAT_RGBA16)
        {
            Log::error ("Image::blend(): can't blend %s image\n", src.getFormatName());
            return 0;
        }

        const bool sameKind = (format < 4) == (src.format < 4);
        const int dn = (format & 3) + 1, sn = (src.format & 3) + 1;
        const bool additive = format == src.format && format != IMAGE_FORMAT_RGBA8 && format != IMAGE_FORMAT_RGBA16;
        const bool over = (sn == dn + 1) || (format == src.format && dn == 4);
        if (! sameKind || ! (additive || over))
        {
            Log::error ("Image::blend(): can't blend %s and %s images\n", getFormatName(), src.getFormatName());
            return 0;
        }
        if (! rectInside (*this, dst_x, dst_y, w, h) || ! rectInside (src, src_x, src_y, w, h))
        {
            Log::error ("Image::blend(): can't blend %dx%d rectangle at %d,%d from %d,%d\n", w, h, dst_x, dst_y, src_x, src_y);
            return 0;
        }

        if (format < 4)
            blendRect<std::uint8_t> (data, width, dn, src.data, src.width, sn, dst_x, dst_y, src_x, src_y, w, h, weight, ! additive, 255.0f);
        else
            blendRect<std::uint16_t> (data, width, dn, src.data, src.width, sn, dst_x, dst_y, src_x, src_y, w, h, weight, ! additive, 65535.0f);
        return 1;
    }
}
