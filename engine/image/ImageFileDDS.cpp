#include "engine/image/ImageFileDDS.h"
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
        constexpr std::uint32_t ddsFourCC (char a, char b, char c, char d) noexcept
        {
            return (std::uint32_t) (unsigned char) a | (std::uint32_t) (unsigned char) b << 8
                   | (std::uint32_t) (unsigned char) c << 16 | (std::uint32_t) (unsigned char) d << 24;
        }

        constexpr std::uint32_t ddsMagic = ddsFourCC ('D', 'D', 'S', ' ');
        constexpr std::uint32_t ddsDX10 = ddsFourCC ('D', 'X', '1', '0');

        struct DdsHeader
        {
            std::uint32_t magic, size, flags, height, width, pitch, depth, mipmaps;
            std::uint32_t pfSize, pfFlags, fourCC, bitCount, rMask, gMask, bMask, aMask;
            std::uint32_t caps, caps2, caps3, caps4, reserved2;
        };

        struct DdsDX10
        {
            std::uint32_t dxgiFormat, resourceDimension, miscFlag, arraySize, miscFlags2;
        };

        struct FormatCode
        {
            int format;
            std::uint32_t code;
        };

        const FormatCode ddsFourCCFormats[] = {
            { IMAGE_FORMAT_RGBA16, 36 }, { IMAGE_FORMAT_RG16, 34 }, { IMAGE_FORMAT_R16F, 111 }, { IMAGE_FORMAT_RG16F, 112 },
            { IMAGE_FORMAT_RGBA16F, 113 }, { IMAGE_FORMAT_R32F, 114 }, { IMAGE_FORMAT_RG32F, 115 }, { IMAGE_FORMAT_RGBA32F, 116 },
            { IMAGE_FORMAT_DXT1, ddsFourCC ('D', 'X', 'T', '1') }, { IMAGE_FORMAT_DXT3, ddsFourCC ('D', 'X', 'T', '3') },
            { IMAGE_FORMAT_DXT5, ddsFourCC ('D', 'X', 'T', '5') }, { IMAGE_FORMAT_ATI1, ddsFourCC ('A', 'T', 'I', '1') },
            { IMAGE_FORMAT_ATI2, ddsFourCC ('A', 'T', 'I', '2') }, { IMAGE_FORMAT_ETC1, ddsFourCC ('E', 'T', 'C', '1') },
            { IMAGE_FORMAT_ETC2, ddsFourCC ('E', 'T', 'C', '2') }, { IMAGE_FORMAT_ETC5, ddsFourCC ('E', 'T', 'C', '5') },
            { IMAGE_FORMAT_EAC1, ddsFourCC ('E', 'A', 'C', '1') }, { IMAGE_FORMAT_EAC2, ddsFourCC ('E', 'A', 'C', '2') },
            { IMAGE_FORMAT_ATC1, ddsFourCC ('A', 'T', 'C', '1') }, { IMAGE_FORMAT_ATC3, ddsFourCC ('A', 'T', 'C', '3') },
            { IMAGE_FORMAT_ATC5, ddsFourCC ('A', 'T', 'C', '5') }, { IMAGE_FORMAT_PVR4, ddsFourCC ('P', 'V', 'R', '4') },
        };

        const FormatCode ddsDxgiFormats[] = {
            { IMAGE_FORMAT_R8, 61 }, { IMAGE_FORMAT_RG8, 49 }, { IMAGE_FORMAT_RGBA8, 28 }, { IMAGE_FORMAT_R16, 56 },
            { IMAGE_FORMAT_RG16, 35 }, { IMAGE_FORMAT_RGBA16, 11 }, { IMAGE_FORMAT_R16F, 54 }, { IMAGE_FORMAT_RG16F, 34 },
            { IMAGE_FORMAT_RGBA16F, 10 }, { IMAGE_FORMAT_R32F, 41 }, { IMAGE_FORMAT_RG32F, 16 }, { IMAGE_FORMAT_RGBA32F, 2 },
            { IMAGE_FORMAT_R5G6B5, 85 }, { IMAGE_FORMAT_RGB5A1, 86 }, { IMAGE_FORMAT_RGB10A2, 24 }, { IMAGE_FORMAT_DXT1, 71 },
            { IMAGE_FORMAT_DXT3, 74 }, { IMAGE_FORMAT_DXT5, 77 }, { IMAGE_FORMAT_ATI1, 80 }, { IMAGE_FORMAT_ATI2, 83 },
        };

        template <std::size_t N>
        int findFormat (const FormatCode (&table)[N], std::uint32_t code) noexcept
        {
            for (const auto& e : table)
                if (e.code == code)
                    return e.format;
            return -1;
        }

        template <std::size_t N>
        std::uint32_t findCode (const FormatCode (&table)[N], int format) noexcept
        {
            for (const auto& e : table)
                if (e.format == format)
                    return e.code;
            return 0;
        }

        int formatFromMasks (const DdsHeader& h) noexcept
        {
            const std::uint32_t r = h.rMask, g = h.gMask, b = h.bMask, a = h.aMask;
            switch (h.bitCount)
            {
                case 8:
                    return r == 0xff || a == 0xff ? IMAGE_FORMAT_R8 : -1;
                case 16:
                    if (r == 0xff && a == 0xff00) return IMAGE_FORMAT_RG8;
                    if (r == 0xffff) return IMAGE_FORMAT_R16;
                    if (r == 0xf800 && g == 0x7e0 && b == 0x1f) return IMAGE_FORMAT_R5G6B5;
                    if (r == 0xf00 && g == 0xf0 && b == 0xf && a == 0xf000) return IMAGE_FORMAT_RGBA4;
                    if (r == 0x7c00 && g == 0x3e0 && b == 0x1f && a == 0x8000) return IMAGE_FORMAT_RGB5A1;
                    return -1;
                case 24:
                    if ((r == 0xff0000 && g == 0xff00 && b == 0xff) || (r == 0xff && g == 0xff00 && b == 0xff0000)) return IMAGE_FORMAT_RGB8;
                    return -1;
                case 32:
                    if (((r == 0xff0000 && g == 0xff00 && b == 0xff) || (r == 0xff && g == 0xff00 && b == 0xff0000)) && (a == 0 || a == 0xff000000))
                        return IMAGE_FORMAT_RGBA8;
                    if (r == 0xffff && g == 0xffff0000 && b == 0) return IMAGE_FORMAT_RG16;
                    if (((r == 0x3ff00000 && b == 0x3ff) || (r == 0x3ff && b == 0x3ff00000)) && g == 0xffc00 && a == 0xc0000000)
                        return IMAGE_FORMAT_RGB10A2;
                    return -1;
                default:
                    return -1;
            }
        }

        bool readDdsHeader (ImageFileInput& in, DdsHeader& h, DdsDX10& x, int& format)
        {
            format = -1;
            std::memset (&h, 0, sizeof (h));
            std::memset (&x, 0, sizeof (x));
            std::uint32_t* first[] = { &h.magic, &h.size, &h.flags, &h.height, &h.width, &h.pitch, &h.depth, &h.mipmaps };
            for (auto* w : first)
                if (! in.readU32 (*w))
                    return false;
            if (! in.skip (44))
                return false;
            std::uint32_t* second[] = { &h.pfSize, &h.pfFlags, &h.fourCC, &h.bitCount, &h.rMask, &h.gMask, &h.bMask, &h.aMask,
                                        &h.caps, &h.caps2, &h.caps3, &h.caps4, &h.reserved2 };
            for (auto* w : second)
                if (! in.readU32 (*w))
                    return false;

            if (h.magic != ddsMagic)
            {
                Log::error ("ImageFileDDS::read_header(): wrong magic 0x%x in \"%s\" file\n", h.magic, in.getName());
                return false;
            }

            if (h.pfFlags & 0x4)
            {
                if (h.fourCC == ddsDX10)
                {
                    std::uint32_t* words[] = { &x.dxgiFormat, &x.resourceDimension, &x.miscFlag, &x.arraySize, &x.miscFlags2 };
                    for (auto* w : words)
                        if (! in.readU32 (*w))
                            return false;
                    if (x.resourceDimension != 3)
                    {
                        Log::error ("ImageFileDDS::read_header(): unsupported resource dimension %d in \"%s\" file\n", (int) x.resourceDimension, in.getName());
                        return false;
                    }
                    format = findFormat (ddsDxgiFormats, x.dxgiFormat);
                    if (format < 0)
                    {
                        Log::error ("ImageFileDDS::read_header(): unsupported format %d in \"%s\" file\n", (int) x.dxgiFormat, in.getName());
                        return false;
                    }
                }
                else
                {
                    format = findFormat (ddsFourCCFormats, h.fourCC);
                }
            }
            else
            {
                format = formatFromMasks (h);
            }

            if (format < 0)
            {
                Log::error ("ImageFileDDS::read_header(): unsupported format in \"%s\" file\ndwFlags %d\ndwFourCC %d\ndwRGBBitCount %d\n"
                            "dwRBitMask 0x%08x\ndwGBitMask 0x%08x\ndwBBitMask 0x%08x\ndwABitMask 0x%08x\n",
                            in.getName(), (int) h.pfFlags, (int) h.fourCC, (int) h.bitCount, h.rMask, h.gMask, h.bMask, h.aMask);
                return false;
            }

            if ((h.flags & 0x800000) == 0)
                h.depth = 1;
            if (! ((h.flags & 0x20000) && (h.caps & 0x8) && (h.caps & 0x400000)) || h.mipmaps == 0)
                h.mipmaps = 1;

            if (h.width < 1 || h.width > 0x7fffffff || h.height < 1 || h.height > 0x7fffffff || h.depth < 1 || h.depth > 0x7fffffff
                || h.mipmaps > 32 || x.arraySize > 32767)
            {
                Log::error ("ImageFileDDS::read_header(): bad size %ux%ux%u in \"%s\" file\n", h.width, h.height, h.depth, in.getName());
                return false;
            }
            return true;
        }

        /** Puts the channels of legacy RGB8, RGBA8 and RGB10A2 data in the engine's order. */
        void arrangeChannels (Image& image, const DdsHeader& h, const DdsDX10& x)
        {
            if (x.dxgiFormat != 0)
                return;
            unsigned char* p = image.getData();
            const std::size_t size = image.getSize();
            if (image.getFormat() == IMAGE_FORMAT_RGB8 || image.getFormat() == IMAGE_FORMAT_RGBA8)
            {
                const int n = image.getFormat() == IMAGE_FORMAT_RGB8 ? 3 : 4;
                const int offsets[4] = { ImageFileDDS::get_offset (h.rMask), ImageFileDDS::get_offset (h.gMask),
                                         ImageFileDDS::get_offset (h.bMask), n == 4 ? ImageFileDDS::get_offset (h.aMask) : 3 };
                for (int c = 0; c < n; ++c)
                    if (offsets[c] >= n)
                        return;
                unsigned char pixel[4];
                for (std::size_t i = 0; i + (std::size_t) n <= size; i += (std::size_t) n)
                {
                    for (int c = 0; c < n; ++c)
                        pixel[c] = offsets[c] < 0 ? 255 : p[i + (std::size_t) offsets[c]];
                    std::memcpy (p + i, pixel, (std::size_t) n);
                }
            }
            else if (image.getFormat() == IMAGE_FORMAT_RGB10A2 && h.rMask == 0x3ff)
            {
                for (std::size_t i = 0; i + 4 <= size; i += 4)
                {
                    std::uint32_t w;
                    std::memcpy (&w, p + i, 4);
                    w = (w & 0xc00ffc00u) | ((w >> 20) & 0x3ffu) | ((w & 0x3ffu) << 20);
                    std::memcpy (p + i, &w, 4);
                }
            }
        }

        struct DdsLayout
        {
            int type, layers;
        };

        DdsLayout layoutOf (const DdsHeader& h, const DdsDX10& x) noexcept
        {
            if (h.caps2 & 0x200000)
                return { IMAGE_3D, 1 };
            if (h.caps2 & 0x200)
                return { IMAGE_CUBE, 6 };
            if (x.arraySize > 1)
                return { IMAGE_2D_ARRAY, (int) x.arraySize };
            return { IMAGE_2D, 1 };
        }

        bool allocateDds (ImageFileInput& in, Image& image, const Image& header)
        {
            if (! in.checkSize (header.getSize(), true, header.getWidth(), header.getHeight()))
                return false;
            if (header.getType() == IMAGE_3D)
                image.create3D (header.getWidth(), header.getHeight(), header.getDepth(), header.getFormat(), header.getNumMipmaps(), 0, 1);
            else if (header.getType() == IMAGE_CUBE)
                image.createCube (header.getWidth(), header.getHeight(), header.getFormat(), header.getNumMipmaps(), 0, 1);
            else if (header.getType() == IMAGE_2D_ARRAY)
                image.create2DArray (header.getWidth(), header.getHeight(), header.getNumLayers(), header.getFormat(), header.getNumMipmaps(), 0, 1);
            else
                image.create2D (header.getWidth(), header.getHeight(), header.getFormat(), header.getNumMipmaps(), 0, 1);
            if (! in.read (image.getData(), image.getSize()))
            {
                image.clear();
                return false;
            }
            return true;
        }

        void describe (Image& image, const DdsHeader& h, const DdsDX10& x, int format)
        {
            const DdsLayout layout = layoutOf (h, x);
            const int w = (int) h.width, ht = (int) h.height, m = (int) h.mipmaps;
            if (layout.type == IMAGE_3D)
                image.create3D (w, ht, (int) h.depth, format, m, 0, 0);
            else if (layout.type == IMAGE_CUBE)
                image.createCube (w, ht, format, m, 0, 0);
            else if (layout.type == IMAGE_2D_ARRAY)
                image.create2DArray (w, ht, layout.layers, format, m, 0, 0);
            else
                image.create2D (w, ht, format, m, 0, 0);
        }
    }

    int ImageFileDDS::get_offset (std::uint32_t mask)
    {
        switch (mask)
        {
            case 0xff:       return 0;
            case 0xff00:     return 1;
            case 0xff0000:   return 2;
            case 0xff000000: return 3;
            case 0:          return -1;
            default:
                Log::error ("ImageFileDDS::get_offset(): unknown mask 0x%08x\n", mask);
                return 0;
        }
    }

    int ImageFileDDS::load (Image& image, const char* name)
    {
        ImageFileInput in ("ImageFileDDS::load", name);
        if (! in.open())
            return 0;
        DdsHeader h;
        DdsDX10 x;
        int format;
        if (! readDdsHeader (in, h, x, format))
            return 0;

        Image header;
        describe (header, h, x, format);
        image.clear();
        if (! allocateDds (in, image, header))
            return 0;
        arrangeChannels (image, h, x);
        return 1;
    }

    int ImageFileDDS::load (Image& image, const char* name, int offset)
    {
        ImageFileInput in ("ImageFileDDS::load", name);
        if (! in.open())
            return 0;
        DdsHeader h;
        DdsDX10 x;
        int format;
        if (! readDdsHeader (in, h, x, format))
            return 0;

        if (offset < 0 || offset >= (int) h.mipmaps || (h.caps2 & 0x200000) || (h.caps2 & 0x200) || x.arraySize > 1)
        {
            Log::error ("ImageFileDDS::load(): can't skip mipmaps in \"%s\" file\n", name);
            return 0;
        }

        Image full;
        full.create2D ((int) h.width, (int) h.height, format, (int) h.mipmaps, 0, 0);
        if (full.getMipmapSize (0) > Image::maxLevelSize || ! in.skip ((std::int64_t) full.getOffset (offset)))
            return 0;

        Image header;
        header.create2D (full.getWidth (offset), full.getHeight (offset), format, (int) h.mipmaps - offset, 0, 0);
        if (! allocateDds (in, image, header))
            return 0;
        arrangeChannels (image, h, x);
        return 1;
    }

    int ImageFileDDS::info (Image& image, const char* name)
    {
        ImageFileInput in ("ImageFileDDS::info", name);
        if (! in.open())
            return 0;
        DdsHeader h;
        DdsDX10 x;
        int format;
        if (! readDdsHeader (in, h, x, format))
            return 0;
        describe (image, h, x, format);
        return 1;
    }

    int ImageFileDDS::save (const Image& image, const char* name)
    {
        const int format = image.getFormat();
        const int type = image.getType();
        if (type < IMAGE_2D || type > IMAGE_2D_ARRAY)
        {
            Log::error ("ImageFileDDS::save(): can't save %s type into the \"%s\" file\n", image.getTypeName(), name);
            return 0;
        }

        DdsHeader h;
        DdsDX10 x;
        std::memset (&h, 0, sizeof (h));
        std::memset (&x, 0, sizeof (x));
        h.magic = ddsMagic;
        h.size = 124;
        h.width = (std::uint32_t) std::max (image.getWidth(), 1);
        h.height = (std::uint32_t) std::max (image.getHeight(), 1);
        if (image.isRawFormat())
        {
            h.flags = 0x100f;
            h.pitch = h.width * (std::uint32_t) image.getPixelSize();
        }
        else
        {
            h.flags = 0x81007;
            h.pitch = (std::uint32_t) image.getMipmapSize (0);
        }
        if (image.getNumMipmaps() > 1)
        {
            h.flags |= 0x20000;
            h.mipmaps = (std::uint32_t) image.getNumMipmaps();
            h.caps |= 0x400008;
        }
        h.caps |= 0x1000;
        h.pfSize = 32;

        bool refused = false;
        if (type == IMAGE_3D)
        {
            h.flags |= 0x800000;
            h.depth = (std::uint32_t) std::max (image.getDepth(), 1);
            h.caps |= 0x8;
            h.caps2 = 0x200000;
        }
        else if (type == IMAGE_CUBE)
        {
            h.caps |= 0x8;
            h.caps2 = 0xfe00;
        }

        if (type == IMAGE_2D_ARRAY)
        {
            h.pfFlags = 0x4;
            h.fourCC = ddsDX10;
            x.dxgiFormat = findCode (ddsDxgiFormats, format);
            x.resourceDimension = 3;
            x.arraySize = (std::uint32_t) image.getNumLayers();
            refused = x.dxgiFormat == 0;
        }
        else
        {
            auto masks = [&h] (std::uint32_t flags, std::uint32_t bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
            {
                h.pfFlags = flags; h.bitCount = bits; h.rMask = r; h.gMask = g; h.bMask = b; h.aMask = a;
            };
            switch (format)
            {
                case IMAGE_FORMAT_R8:      masks (0x20000, 8, 0xff, 0, 0, 0); break;
                case IMAGE_FORMAT_RG8:     masks (0x20001, 16, 0xff, 0, 0, 0xff00); break;
                case IMAGE_FORMAT_RGB8:    masks (0x40, 24, 0xff0000, 0xff00, 0xff, 0); break;
                case IMAGE_FORMAT_RGBA8:   masks (0x41, 32, 0xff0000, 0xff00, 0xff, 0xff000000); break;
                case IMAGE_FORMAT_R16:     masks (0x20000, 16, 0xffff, 0, 0, 0); break;
                case IMAGE_FORMAT_RG16:    masks (0x40, 32, 0xffff, 0xffff0000, 0, 0); break;
                case IMAGE_FORMAT_R5G6B5:  masks (0x40, 16, 0xf800, 0x7e0, 0x1f, 0); break;
                case IMAGE_FORMAT_RGBA4:   masks (0x41, 16, 0xf00, 0xf0, 0xf, 0xf000); break;
                case IMAGE_FORMAT_RGB5A1:  masks (0x41, 16, 0x7c00, 0x3e0, 0x1f, 0x8000); break;
                case IMAGE_FORMAT_RGB10A2: masks (0x41, 32, 0x3ff00000, 0xffc00, 0x3ff, 0xc0000000); break;
                default:
                {
                    const std::uint32_t code = findCode (ddsFourCCFormats, format);
                    if (code == 0 || format == IMAGE_FORMAT_RG16)
                        refused = true;
                    h.pfFlags = 0x4;
                    h.fourCC = code;
                    break;
                }
            }
        }
        if (refused)
        {
            Log::error ("ImageFileDDS::save(): can't save %s format into the \"%s\" file\n", image.getFormatName(), name);
            return 0;
        }

        ImageFileOutput out ("ImageFileDDS::save", name);
        if (! out.create())
            return 0;
        const std::uint32_t words[] = { h.magic, h.size, h.flags, h.height, h.width, h.pitch, h.depth, h.mipmaps,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        h.pfSize, h.pfFlags, h.fourCC, h.bitCount, h.rMask, h.gMask, h.bMask, h.aMask,
                                        h.caps, h.caps2, h.caps3, h.caps4, h.reserved2 };
        for (std::uint32_t w : words)
            out.writeU32 (w);
        if (type == IMAGE_2D_ARRAY)
            for (std::uint32_t w : { x.dxgiFormat, x.resourceDimension, x.miscFlag, x.arraySize, x.miscFlags2 })
                out.writeU32 (w);

        const std::size_t size = image.getSize();
        if (type != IMAGE_2D_ARRAY && (format == IMAGE_FORMAT_RGB8 || format == IMAGE_FORMAT_RGBA8))
        {
            std::vector<unsigned char> pixels (image.getData(), image.getData() + size);
            const std::size_t ps = (std::size_t) image.getPixelSize();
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
