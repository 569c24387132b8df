#include "engine/image/ImageFileHDR.h"
#include "engine/image/Image.h"
#include "engine/image/ImageFileInput.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kvn
{
    namespace
    {
        void rgbeToFloat (const unsigned char* rgbe, float* out) noexcept
        {
            if (rgbe[3] == 0)
            {
                out[0] = out[1] = out[2] = 0.0f;
                return;
            }
            const float f = (float) std::ldexp (1.0, (int) rgbe[3] - 136);
            out[0] = (float) rgbe[0] * f;
            out[1] = (float) rgbe[1] * f;
            out[2] = (float) rgbe[2] * f;
        }

        /** Reads one header line (at most 1023 characters, carriage returns dropped); false at the end. */
        bool readHeaderLine (ImageFileInput& in, char* line)
        {
            int length = 0, c = 0;
            while (length < 1023 && (c = in.getByte()) >= 0 && c != '\n')
                if (c != '\r')
                    line[length++] = (char) c;
            line[length] = 0;
            return c >= 0 || length > 0;
        }
    }

    int ImageFileHDR::load (Image& image, const char* name)
    {
        ImageFileInput in ("ImageFileHDR::load", name);
        if (! in.open())
            return 0;

        char magic[10];
        if (in.readSome (magic, 10) != 10 || std::memcmp (magic, "#?RADIANCE", 10) != 0)
        {
            Log::error ("ImageFileHDR::load(): wrong header in \"%s\" file\n", name);
            return 0;
        }

        bool formatSeen = false;
        int width = 0, height = 0;
        char line[1024];
        for (;;)
        {
            if (! readHeaderLine (in, line))
            {
                Log::error ("ImageFileHDR::load(): wrong format in \"%s\" file\n", name);
                return 0;
            }
            if (std::strncmp (line, "FORMAT=32-bit_rle_rgbe", 22) == 0)
                formatSeen = true;
            else if (std::strncmp (line, "-Y", 2) == 0 && std::sscanf (line, "-Y %d +X %d", &height, &width) == 2)
                break;
        }
        if (! formatSeen)
        {
            Log::error ("ImageFileHDR::load(): wrong format in \"%s\" file\n", name);
            return 0;
        }
        const bool flat = width < 8 || width > 32767;
        if (! in.checkSize ((unsigned __int128) (std::uint32_t) width * (std::uint32_t) height * 12, false, width, height)
            || ! in.checkSize ((unsigned __int128) (std::uint32_t) height * (flat ? (std::uint64_t) (std::uint32_t) width * 4u : 4u), true, width, height))
            return 0;

        image.create2D (width, height, IMAGE_FORMAT_RGB32F, 1, 0, 1);
        float* out = reinterpret_cast<float*> (image.getData());
        const std::size_t pixels = (std::size_t) width * (std::size_t) height;

        auto readFlat = [&] (std::size_t from, const unsigned char* first) -> bool
        {
            std::vector<unsigned char> rgbe ((pixels - from) * 4);
            std::size_t offset = 0;
            if (first != nullptr)
            {
                std::memcpy (rgbe.data(), first, 4);
                offset = 4;
            }
            if (! in.read (rgbe.data() + offset, rgbe.size() - offset))
                return false;
            for (std::size_t i = 0; i < pixels - from; ++i)
                rgbeToFloat (rgbe.data() + i * 4, out + (from + i) * 3);
            return true;
        };

        if (flat)
        {
            if (! readFlat (0, nullptr))
            {
                image.clear();
                return 0;
            }
            return 1;
        }

        std::vector<unsigned char> scanline ((std::size_t) width * 4);
        for (int y = 0; y < height; ++y)
        {
            unsigned char head[4];
            if (! in.read (head, 4))
            {
                image.clear();
                return 0;
            }
            if (head[0] != 2 || head[1] != 2 || head[2] >= 128)
            {
                if (! readFlat ((std::size_t) y * (std::size_t) width, head))
                {
                    image.clear();
                    return 0;
                }
                return 1;
            }
            if (((int) head[2] << 8 | head[3]) != width)
            {
                image.clear();
                Log::error ("ImageFileHDR::load(): wrong scanline width in \"%s\" file\n", name);
                return 0;
            }

            std::fill (scanline.begin(), scanline.end(), 0);
            for (int channel = 0; channel < 4; ++channel)
            {
                int x = 0;
                while (x < width)
                {
                    std::uint32_t control;
                    if (! in.readU8 (control))
                    {
                        image.clear();
                        return 0;
                    }
                    if (control == 0)
                        break;
                    const int count = control > 128 ? (int) control - 128 : (int) control;
                    if (count > width - x)
                    {
                        image.clear();
                        in.fail ("run past the scanline in \"%s\" file");
                        return 0;
                    }
                    if (control > 128)
                    {
                        std::uint32_t value;
                        if (! in.readU8 (value))
                        {
                            image.clear();
                            return 0;
                        }
                        for (int i = 0; i < count; ++i)
                            scanline[(std::size_t) (x + i) * 4 + (std::size_t) channel] = (unsigned char) value;
                    }
                    else
                    {
                        for (int i = 0; i < count; ++i)
                        {
                            std::uint32_t value;
                            if (! in.readU8 (value))
                            {
                                image.clear();
                                return 0;
                            }
                            scanline[(std::size_t) (x + i) * 4 + (std::size_t) channel] = (unsigned char) value;
                        }
                    }
                    x += count;
                }
            }
            for (int x = 0; x < width; ++x)
                rgbeToFloat (scanline.data() + (std::size_t) x * 4, out + ((std::size_t) y * (std::size_t) width + (std::size_t) x) * 3);
        }
        return 1;
    }
}
