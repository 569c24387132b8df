#include "engine/image/Image.h"
#include "engine/image/ImageFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace kvn
{
    namespace
    {
        const char* const imageTypeNames[] = { "2D", "3D", "Cube", "2D_Array" };

        const char* const imageFormatNames[] = {
            "R8", "RG8", "RGB8", "RGBA8", "R16", "RG16", "RGB16", "RGBA16",
            "R16F", "RG16F", "RGB16F", "RGBA16F", "R32F", "RG32F", "RGB32F", "RGBA32F",
            "R5G6B5", "RGBA4", "RGB5A1", "RGB10A2",
            "DXT1", "DXT3", "DXT5", "ATI1", "ATI2", "ETC1", "ETC2", "ETC5", "EAC1", "EAC2",
            "ATC1", "ATC3", "ATC5", "PVR4"
        };

        const int imageFormatSizes[] = {
            1, 2, 3, 4, 2, 4, 6, 8, 2, 4, 6, 8, 4, 8, 12, 16,
            2, 2, 2, 4,
            8, 16, 16, 8, 16, 8, 8, 16, 8, 16, 8, 16, 16, 8
        };

        int levelDim (int size, int level) noexcept
        {
            if (level < 0 || level > 31)
                return 1;
            return std::max (1, size >> level);
        }

        /** Sizes beyond any buffer saturate here, so that a header from a file cannot make
            them wrap around. */
        constexpr std::uint64_t sizeLimit = (std::uint64_t) 1 << 56;

        std::uint64_t saturate (unsigned __int128 v) noexcept
        {
            return v > sizeLimit ? sizeLimit : (std::uint64_t) v;
        }

        /** A true remainder: never negative. */
        std::int64_t wrapCoordinate (std::int64_t v, std::int64_t size) noexcept
        {
            if (size <= 0)
                return 0;
            const std::int64_t r = v % size;
            return r < 0 ? r + size : r;
        }

        // Channel count and element kind of the pixel formats 0-15.
        int pixelChannels (int format) noexcept    { return (format & 3) + 1; }
    }

    //==============================================================================
    Image::Image() = default;

    Image::Image (const char* name)
    {
        ImageFile::load (*this, name);
    }

    Image::Image (const Image& other)
    {
        setHeader (other.type, other.format, other.width, other.height, other.depth, other.num_mipmaps, other.num_layers);
        if (other.data != nullptr)
        {
            const std::size_t size = getSize();
            data = new unsigned char[std::max<std::size_t> (size, 1)];
            std::memcpy (data, other.data, size);
        }
    }

    Image::~Image()
    {
        clear();
    }

    Image& Image::operator= (const Image& other)
    {
        if (this == &other)
            return *this;

        if (type == other.type && format == other.format && width == other.width && height == other.height
            && depth == other.depth && num_mipmaps == other.num_mipmaps && num_layers == other.num_layers
            && data != nullptr && other.data != nullptr)
        {
            std::memcpy (data, other.data, getSize());
            return *this;
        }

        clear();
        setHeader (other.type, other.format, other.width, other.height, other.depth, other.num_mipmaps, other.num_layers);
        if (other.data != nullptr)
        {
            const std::size_t size = getSize();
            data = new unsigned char[std::max<std::size_t> (size, 1)];
            std::memcpy (data, other.data, size);
        }
        return *this;
    }

    void Image::clear()
    {
        delete[] data;
        data = nullptr;
        setHeader (IMAGE_2D, IMAGE_FORMAT_RGBA8, 1, 1, 1, 1, 1);
    }

    void Image::setHeader (int t, int f, int w, int h, int d, int mipmaps, int layers) noexcept
    {
        type = (std::int8_t) t;
        format = (std::int8_t) f;
        width = w;
        height = h;
        depth = d;
        num_mipmaps = (std::int16_t) mipmaps;
        num_layers = (std::int16_t) layers;
    }

    int Image::allocate (int clearData)
    {
        delete[] data;
        const std::size_t size = getSize();
        data = new unsigned char[std::max<std::size_t> (size, 1)];
        if (clearData)
            std::memset (data, 0, size);
        return 1;
    }

    int Image::create2D (int w, int h, int f, int mipmaps, int clearData, int alloc)
    {
        clear();
        setHeader (IMAGE_2D, f, w, h, 1, mipmaps, 1);
        return alloc ? allocate (clearData) : 1;
    }

    int Image::create3D (int w, int h, int d, int f, int mipmaps, int clearData, int alloc)
    {
        clear();
        setHeader (IMAGE_3D, f, w, h, d, mipmaps, 1);
        return alloc ? allocate (clearData) : 1;
    }

    int Image::createCube (int w, int h, int f, int mipmaps, int clearData, int alloc)
    {
        clear();
        setHeader (IMAGE_CUBE, f, w, h, 1, mipmaps, 6);
        return alloc ? allocate (clearData) : 1;
    }

    int Image::create2DArray (int w, int h, int layers, int f, int mipmaps, int clearData, int alloc)
    {
        clear();
        setHeader (IMAGE_2D_ARRAY, f, w, h, 1, mipmaps, layers);
        return alloc ? allocate (clearData) : 1;
    }

    int Image::load (const char* name)                  { return ImageFile::load (*this, name); }
    int Image::load (const char* name, int offset)      { return ImageFile::load (*this, name, offset); }
    int Image::info (const char* name)                  { return ImageFile::info (*this, name); }
    int Image::save (const char* name, float quality) const { return ImageFile::save (*this, name, quality); }

    //==============================================================================
    const char* Image::getTypeName (int t) noexcept
    {
        return t >= 0 && t < IMAGE_NUM_TYPES ? imageTypeNames[t] : "Unknown";
    }

    const char* Image::getFormatName (int f) noexcept
    {
        return f >= 0 && f < IMAGE_NUM_FORMATS ? imageFormatNames[f] : "Unknown";
    }

    int Image::getFormatPixelSize (int f) noexcept
    {
        return f >= 0 && f < IMAGE_NUM_FORMATS ? imageFormatSizes[f] : 0;
    }

    const char* Image::getTypeName() const noexcept      { return getTypeName (type); }
    const char* Image::getFormatName() const noexcept    { return getFormatName (format); }

    int Image::isUCharFormat() const noexcept
    {
        return inRange (IMAGE_FORMAT_R8, IMAGE_FORMAT_RGBA8) || inRange (IMAGE_FORMAT_DXT1, IMAGE_FORMAT_PVR4);
    }

    int Image::getWidth (int level) const noexcept   { return levelDim (width, level); }
    int Image::getHeight (int level) const noexcept  { return levelDim (height, level); }
    int Image::getDepth (int level) const noexcept   { return levelDim (depth, level); }

    std::size_t Image::getLevelSize (int f, int w, int h, int d, int level) noexcept
    {
        const int size = getFormatPixelSize (f);
        if (size == 0)
            return 0;
        const unsigned __int128 lw = (unsigned) levelDim (w, level), lh = (unsigned) levelDim (h, level), ld = (unsigned) levelDim (d, level);
        if (f < IMAGE_FORMAT_DXT1)
            return saturate (lw * lh * ld * (unsigned) size);

        unsigned __int128 bx = (lw + 3) / 4, by = (lh + 3) / 4;
        if (f == IMAGE_FORMAT_PVR4)
        {
            bx = std::max<unsigned __int128> (bx, 2);
            by = std::max<unsigned __int128> (by, 2);
        }
        return saturate (bx * by * (unsigned) size * ld);
    }

    std::size_t Image::getPitch (int level) const noexcept
    {
        const int size = getPixelSize();
        const std::size_t w = (std::size_t) getWidth (level);
        return isCompressedFormat() ? (w + 3) / 4 * (std::size_t) size : w * (std::size_t) size;
    }

    std::size_t Image::getMipmapSize (int level) const noexcept
    {
        return getLevelSize (format, width, height, depth, level);
    }

    std::size_t Image::getOffset (int level) const noexcept
    {
        std::size_t offset = 0;
        for (int l = 0; l < level && l < 32; ++l)
            offset += getMipmapSize (l);
        return offset;
    }

    std::size_t Image::getSize() const noexcept
    {
        std::uint64_t layer = 0;
        for (int l = 0; l < num_mipmaps && l < 32; ++l)
            layer = saturate ((unsigned __int128) layer + getMipmapSize (l));
        return num_layers > 0 ? saturate ((unsigned __int128) layer * (unsigned) num_layers) : 0;
    }

    unsigned char* Image::getPixels (int level) const noexcept
    {
        return data + getOffset (level);
    }

    unsigned char* Image::getPixels (int layer, int level) const noexcept
    {
        const std::size_t layerSize = num_layers > 0 ? getSize() / (std::size_t) num_layers : 0;
        return data + (std::size_t) layer * layerSize + getOffset (level);
    }

    int Image::channelCount() const noexcept
    {
        const int size = elementSize();
        return size > 0 ? getPixelSize() / size : 0;
    }

    int Image::elementSize() const noexcept
    {
        const unsigned f = (unsigned char) format;
        if (f <= IMAGE_FORMAT_RGBA8)
            return 1;
        if (f <= IMAGE_FORMAT_RGBA16F)
            return 2;
        if (f <= IMAGE_FORMAT_RGBA32F)
            return 4;
        if (f <= IMAGE_FORMAT_RGB10A2)
            return 1;
        return 0;
    }

    //==============================================================================
    std::size_t Image::layerPixels() const noexcept
    {
        std::size_t pixels = 0;
        for (int l = 0; l < num_mipmaps && l < 32; ++l)
            pixels += (std::size_t) getWidth (l) * (std::size_t) getHeight (l);
        return pixels;
    }

    int Image::checkLayer (int layer, const char* operation) const
    {
        if (layer >= 0 && layer < num_layers)
            return 1;
        if (std::strcmp (operation, "get") == 0)
            Log::error ("Image::get(): can't get pixel from %s image\n", getFormatName());
        else
            Log::error ("Image::set(): can't set pixel to %s image\n", getFormatName());
        return 0;
    }

    void Image::get (int x, int y, std::size_t offset, Pixel& pixel) const
    {
        const unsigned f = (unsigned char) format;
        if (f > IMAGE_FORMAT_RGBA32F)
        {
            Log::error ("Image::get(): can't get pixel from %s image\n", getFormatName());
            return;
        }

        const std::size_t index = offset + (std::size_t) width * (std::size_t) wrapCoordinate (y, height)
                                  + (std::size_t) wrapCoordinate (x, width);
        const int channels = pixelChannels ((int) f);
        const unsigned char* p = data + index * (std::size_t) getPixelSize();

        if (f <= IMAGE_FORMAT_RGBA8)
        {
            for (int c = 0; c < 4; ++c)
                pixel.i[c] = c < channels ? p[c] : (c == 3 ? 255u : 0u);
        }
        else if (f <= IMAGE_FORMAT_RGBA16F)
        {
            const std::uint32_t alpha = f <= IMAGE_FORMAT_RGBA16 ? 65535u : 15360u;
            for (int c = 0; c < 4; ++c)
            {
                std::uint16_t v = 0;
                if (c < channels)
                    std::memcpy (&v, p + 2 * c, 2);
                pixel.i[c] = c < channels ? v : (c == 3 ? alpha : 0u);
            }
        }
        else
        {
            for (int c = 0; c < 4; ++c)
            {
                float v = c == 3 ? 1.0f : 0.0f;
                if (c < channels)
                    std::memcpy (&v, p + 4 * c, 4);
                pixel.f[c] = v;
            }
        }
    }

    void Image::set (int x, int y, std::size_t offset, const Pixel& pixel)
    {
        const unsigned f = (unsigned char) format;
        if (f > IMAGE_FORMAT_RGBA32F)
        {
            Log::error ("Image::set(): can't set pixel to %s image\n", getFormatName());
            return;
        }

        const std::size_t index = offset + (std::size_t) width * (std::size_t) wrapCoordinate (y, height)
                                  + (std::size_t) wrapCoordinate (x, width);
        const int channels = pixelChannels ((int) f);
        unsigned char* p = data + index * (std::size_t) getPixelSize();

        for (int c = 0; c < channels; ++c)
        {
            if (f <= IMAGE_FORMAT_RGBA8)
            {
                p[c] = (unsigned char) pixel.i[c];
            }
            else if (f <= IMAGE_FORMAT_RGBA16F)
            {
                const std::uint16_t v = (std::uint16_t) pixel.i[c];
                std::memcpy (p + 2 * c, &v, 2);
            }
            else
            {
                std::memcpy (p + 4 * c, &pixel.f[c], 4);
            }
        }
    }

    Image::Pixel Image::get2D (int x, int y) const
    {
        Pixel p;
        get (x, y, 0, p);
        return p;
    }

    void Image::set2D (int x, int y, const Pixel& pixel)
    {
        set (x, y, 0, pixel);
    }

    void Image::set2D (int x, int y, int r, int g, int b, int a)
    {
        Pixel p;
        p.i[0] = (std::uint32_t) r; p.i[1] = (std::uint32_t) g; p.i[2] = (std::uint32_t) b; p.i[3] = (std::uint32_t) a;
        set (x, y, 0, p);
    }

    namespace
    {
        std::size_t sliceOffset (int z, int width, int height, int depth) noexcept
        {
            return (std::size_t) wrapCoordinate (z, depth) * (std::size_t) width * (std::size_t) height;
        }
    }

    Image::Pixel Image::get3D (int x, int y, int z) const
    {
        return get3D (x, y, z, 0);
    }

    Image::Pixel Image::get3D (int x, int y, int z, std::size_t offset) const
    {
        Pixel p;
        get (x, y, offset + sliceOffset (z, width, height, depth), p);
        return p;
    }

    void Image::set3D (int x, int y, int z, const Pixel& pixel)
    {
        set (x, y, sliceOffset (z, width, height, depth), pixel);
    }

    void Image::set3D (int x, int y, int z, int r, int g, int b, int a)
    {
        Pixel p;
        p.i[0] = (std::uint32_t) r; p.i[1] = (std::uint32_t) g; p.i[2] = (std::uint32_t) b; p.i[3] = (std::uint32_t) a;
        set3D (x, y, z, p);
    }

    void Image::set3D (int x, int y, int z, std::size_t offset, const Pixel& pixel)
    {
        set (x, y, offset + sliceOffset (z, width, height, depth), pixel);
    }

    Image::Pixel Image::getCube (int x, int y, int face) const
    {
        Pixel p;
        if (checkLayer (face, "get"))
            get (x, y, (std::size_t) face * layerPixels(), p);
        return p;
    }

    void Image::setCube (int x, int y, int face, const Pixel& pixel)
    {
        if (checkLayer (face, "set"))
            set (x, y, (std::size_t) face * layerPixels(), pixel);
    }

    void Image::setCube (int x, int y, int face, int r, int g, int b)
    {
        Pixel p;
        p.i[0] = (std::uint32_t) r; p.i[1] = (std::uint32_t) g; p.i[2] = (std::uint32_t) b; p.i[3] = 0;
        setCube (x, y, face, p);
    }

    Image::Pixel Image::get2DArray (int x, int y, int layer) const
    {
        Pixel p;
        if (checkLayer (layer, "get"))
            get (x, y, (std::size_t) layer * layerPixels(), p);
        return p;
    }

    void Image::set2DArray (int x, int y, int layer, const Pixel& pixel)
    {
        if (checkLayer (layer, "set"))
            set (x, y, (std::size_t) layer * layerPixels(), pixel);
    }

    //==============================================================================
    void Image::getBilinearTexels (int x, int y, std::size_t offset, Pixel* pixels) const
    {
        const unsigned f = (unsigned char) format;
        if (f > IMAGE_FORMAT_RGBA32F || (f >= IMAGE_FORMAT_R16F && f <= IMAGE_FORMAT_RGBA16F))
        {
            Log::error ("Image::get(): can't get pixel from %s image\n", getFormatName());
            return;
        }
        get (x, y, offset, pixels[0]);
        get (x + 1, y, offset, pixels[1]);
        get (x, y + 1, offset, pixels[2]);
        get (x + 1, y + 1, offset, pixels[3]);
    }

    void Image::getBilinearTexels3D (int x, int y, int z, Pixel* pixels) const
    {
        getBilinearTexels (x, y, sliceOffset (z, width, height, depth), pixels);
    }

    void Image::blendBilinear (float fx, float fy, const Pixel* p, Pixel& out) const
    {
        const float w00 = (1.0f - fx) * (1.0f - fy);
        const float w10 = fx * (1.0f - fy);
        const float w01 = (1.0f - fx) * fy;
        const float w11 = fx * fy;

        if (isFloatFormat())
        {
            for (int c = 0; c < 4; ++c)
                out.f[c] = (w00 * p[0].f[c] + w10 * p[1].f[c]) + (w01 * p[2].f[c] + w11 * p[3].f[c]);
        }
        else
        {
            for (int c = 0; c < 4; ++c)
            {
                const float v = (w00 * (float) p[0].i[c] + w10 * (float) p[1].i[c])
                                + (w01 * (float) p[2].i[c] + w11 * (float) p[3].i[c]);
                out.i[c] = (std::uint32_t) std::nearbyint (v);
            }
        }
    }

    namespace
    {
        struct SamplePoint
        {
            int x0, y0;
            float fx, fy;
        };

        SamplePoint samplePoint (float u, float v, int width, int height) noexcept
        {
            const float x = u * (float) (width - 1);
            const float y = v * (float) (height - 1);
            const float xf = std::floor (x), yf = std::floor (y);
            return { (int) xf, (int) yf, x - xf, y - yf };
        }
    }

    Image::Pixel Image::sampleLinear (float u, float v) const
    {
        return sampleLinear2DArray (u, v, 0);
    }

    Image::Pixel Image::sampleLinearCube (float u, float v, int face) const
    {
        return sampleLinear2DArray (u, v, face);
    }

    Image::Pixel Image::sampleLinear2DArray (float u, float v, int layer) const
    {
        Pixel out;
        if (! checkLayer (layer, "get"))
            return out;
        const SamplePoint s = samplePoint (u, v, width, height);
        Pixel texels[4];
        getBilinearTexels (s.x0, s.y0, (std::size_t) layer * layerPixels(), texels);
        blendBilinear (s.fx, s.fy, texels, out);
        return out;
    }

    Image::Pixel Image::sampleLinear3D (float u, float v, float w) const
    {
        const SamplePoint s = samplePoint (u, v, width, height);
        const float z = w * (float) (depth - 1);
        const float zf = std::floor (z);
        const float fz = z - zf;
        const std::int64_t z0 = (std::int64_t) zf;

        Pixel texels[4], a, b, out;
        getBilinearTexels (s.x0, s.y0, sliceOffset ((int) wrapCoordinate (z0, depth), width, height, depth), texels);
        blendBilinear (s.fx, s.fy, texels, a);
        getBilinearTexels (s.x0, s.y0, sliceOffset ((int) wrapCoordinate (z0 + 1, depth), width, height, depth), texels);
        blendBilinear (s.fx, s.fy, texels, b);

        for (int c = 0; c < 4; ++c)
        {
            if (isFloatFormat())
                out.f[c] = fz * b.f[c] + (1.0f - fz) * a.f[c];
            else
                out.i[c] = (std::uint32_t) std::nearbyint (fz * (float) b.i[c] + (1.0f - fz) * (float) a.i[c]);
        }
        return out;
    }

    Image::Pixel Image::sampleCube (float x, float y, float z) const
    {
        const float ax = std::fabs (x), ay = std::fabs (y), az = std::fabs (z);
        int face;
        float s, t;
        if (ax > ay && ax > az)
        {
            face = x > 0.0f ? 0 : 1;
            s = x > 0.0f ? -z / ax : z / ax;
            t = -y / ax;
        }
        else if (ay >= ax && ay > az)
        {
            face = y > 0.0f ? 2 : 3;
            s = x / ay;
            t = y > 0.0f ? z / ay : -z / ay;
        }
        else
        {
            face = z > 0.0f ? 4 : 5;
            s = z > 0.0f ? x / az : -x / az;
            t = -y / az;
        }
        return sampleLinearCube (s * 0.5f + 0.5f, t * 0.5f + 0.5f, face);
    }
}
