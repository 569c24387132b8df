#include "engine/image/ImageFileSGI.h"
#include "engine/image/Image.h"
#include "engine/image/ImageFileInput.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kvn
{
    int ImageFileSGI::load (Image& image, const char* name)
    {
        ImageFileInput in ("ImageFileSGI::load", name);
        if (! in.open())
            return 0;

        std::uint32_t magic, storage, bpc, dimension, xsize, ysize, zsize, minimum, maximum, colormap;
        if (! (in.readU16Big (magic) && in.readU8 (storage) && in.readU8 (bpc) && in.readU16Big (dimension) && in.readU16Big (xsize)
               && in.readU16Big (ysize) && in.readU16Big (zsize) && in.readU32Big (minimum) && in.readU32Big (maximum)
               && in.skip (4 + 80) && in.readU32Big (colormap)))
            return 0;

        if (magic != 474)
        {
            Log::error ("ImageFileSGI::load(): wrong magic %d in \"%s\" file\n", (int) magic, name);
            return 0;
        }
        if (colormap != 0)
        {
            Log::error ("ImageFileSGI::load(): unsupported colormap %d in \"%s\" file\n", (int) colormap, name);
            return 0;
        }
        if (bpc != 1 && bpc != 2)
        {
            Log::error ("ImageFileSGI::load(): unsupported depth %d in \"%s\" file\n", (int) bpc, name);
            return 0;
        }
        if (zsize < 1 || zsize > 4)
        {
            Log::error ("ImageFileSGI::load(): unsupported number of channels %d in \"%s\" file\n", (int) zsize, name);
            return 0;
        }
        if (storage != 0 && bpc == 2)
        {
            Log::error ("ImageFileSGI::load(): unsupported compression depth %d in \"%s\" file\n", (int) bpc, name);
            return 0;
        }
        if (! in.seek (512))
            return 0;

        const std::uint64_t bytes = (std::uint64_t) xsize * ysize * zsize * bpc;
        if (! in.checkSize (bytes, storage == 0, (int) xsize, (int) ysize))
            return 0;

        const std::size_t rows = (std::size_t) ysize * zsize;
        std::vector<std::uint32_t> starts, lengths;
        if (storage != 0)
        {
            // The two scanline tables must be there before anything is allocated.
            if (! in.checkSize ((std::uint64_t) rows * 8, true, (int) xsize, (int) ysize))
                return 0;
            starts.resize (rows);
            lengths.resize (rows);
            for (auto& s : starts)
                if (! in.readU32Big (s))
                    return 0;
            for (auto& l : lengths)
                if (! in.readU32Big (l))
                    return 0;
        }

        const int base = bpc == 1 ? IMAGE_FORMAT_R8 : IMAGE_FORMAT_R16;
        image.create2D ((int) xsize, (int) ysize, base + (int) zsize - 1, 1, 0, 1);
        const std::size_t pixelSize = (std::size_t) zsize * bpc;
        std::vector<unsigned char> row ((std::size_t) xsize * bpc);
        std::vector<unsigned char> packed ((std::size_t) xsize * 2 + 2);

        for (std::uint32_t i = 0; i < ysize; ++i)
        {
            for (std::uint32_t j = 0; j < zsize; ++j)
            {
                unsigned char* dst = image.getData() + (std::size_t) (ysize - 1 - i) * (std::size_t) xsize * pixelSize + (std::size_t) j * bpc;
                if (storage == 0)
                {
                    if (! in.seek (512 + ((std::int64_t) j * ysize + i) * (std::int64_t) xsize * bpc) || ! in.read (row.data(), row.size()))
                    {
                        image.clear();
                        return 0;
                    }
                    for (std::uint32_t x = 0; x < xsize; ++x)
                    {
                        if (bpc == 2)
                        {
                            dst[x * pixelSize] = row[x * 2 + 1];
                            dst[x * pixelSize + 1] = row[x * 2];
                        }
                        else
                        {
                            dst[x * pixelSize] = row[x];
                        }
                    }
                    continue;
                }

                const std::size_t index = (std::size_t) j * ysize + i;
                if (lengths[index] > packed.size())
                {
                    image.clear();
                    in.fail ("scanline too long in \"%s\" file");
                    return 0;
                }
                if (! in.seek (starts[index]) || ! in.read (packed.data(), lengths[index]))
                {
                    image.clear();
                    return 0;
                }
                std::size_t p = 0, x = 0;
                const std::size_t end = lengths[index];
                while (p < end && x < xsize)
                {
                    const unsigned control = packed[p++];
                    const std::size_t count = control & 0x7f;
                    if (count == 0)
                        break;
                    if (count > xsize - x || ((control & 0x80) != 0 ? p + count > end : p + 1 > end))
                    {
                        image.clear();
                        in.fail ("run past the scanline in \"%s\" file");
                        return 0;
                    }
                    if (control & 0x80)
                    {
                        for (std::size_t k = 0; k < count; ++k)
                            dst[(x + k) * pixelSize] = packed[p + k];
                        p += count;
                    }
                    else
                    {
                        const unsigned char value = packed[p++];
                        for (std::size_t k = 0; k < count; ++k)
                            dst[(x + k) * pixelSize] = value;
                    }
                    x += count;
                }
            }
        }
        return 1;
    }
}
