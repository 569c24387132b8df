#include "engine/image/ImageFilePPM.h"
#include "engine/image/Image.h"
#include "engine/image/ImageFileInput.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace kvn
{
    namespace
    {
        /** Skips whitespace and reads one word (at most 1023 characters), consuming the
            whitespace character that ends it; empty at the end of the file. */
        std::string readPpmToken (ImageFileInput& in)
        {
            std::string token;
            int c;
            while ((c = in.getByte()) >= 0 && std::isspace (c))
            {
            }
            while (c >= 0 && ! std::isspace (c))
            {
                if (token.size() < 1023)
                    token += (char) c;
                c = in.getByte();
            }
            return token;
        }

        void skipPpmLine (ImageFileInput& in)
        {
            int c;
            while ((c = in.getByte()) >= 0 && c != '\n')
            {
            }
        }

        /** Optional sign, then decimal digits up to the first other character; clamped. */
        std::int64_t parsePpmInt (const std::string& token)
        {
            std::size_t i = 0;
            bool negative = false;
            if (i < token.size() && (token[i] == '-' || token[i] == '+'))
                negative = token[i++] == '-';
            std::int64_t v = 0;
            for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
                v = std::min<std::int64_t> (v * 10 + (token[i] - '0'), (std::int64_t) 1 << 40);
            return negative ? -v : v;
        }
    }

    int ImageFilePPM::load (Image& image, const char* name)
    {
        ImageFileInput in ("ImageFilePPM::load", name);
        if (! in.open())
            return 0;

        const std::string magic = readPpmToken (in);
        if (magic != "P2" && magic != "P3" && magic != "P5" && magic != "P6")
        {
            Log::error ("ImageFilePPM::load(): wrong header \"%s\" in \"%s\" file\n", magic.c_str(), name);
            return 0;
        }

        std::int64_t values[3] = { -1, -1, -1 };
        int count = 0;
        while (count < 3)
        {
            const std::string token = readPpmToken (in);
            if (token.empty())
                break;
            if (token[0] == '#')
            {
                skipPpmLine (in);
                continue;
            }
            values[count++] = parsePpmInt (token);
        }
        const std::int64_t width = values[0], height = values[1], maximum = values[2];
        if (width < 0 || height < 0 || maximum <= 0 || width > 0x7fffffff || height > 0x7fffffff)
        {
            Log::error ("ImageFilePPM::load(): wrong parameters %dx%d %d in \"%s\" file\n", (int) width, (int) height, (int) maximum, name);
            return 0;
        }
        if (maximum > 65535)
        {
            Log::error ("ImageFilePPM::load(): unsupported number of colors %d in \"%s\" file\n", (int) maximum, name);
            return 0;
        }

        const bool rgb = magic == "P3" || magic == "P6";
        const bool text = magic == "P2" || magic == "P3";
        const bool wide = maximum > 255;
        const unsigned __int128 samples = (unsigned __int128) width * (std::uint64_t) height * (rgb ? 3u : 1u);
        // Every text sample takes at least two bytes; binary ones one or two.
        if (! in.checkSize (samples * (wide ? 2 : 1), false, (int) width, (int) height)
            || ! in.checkSize (text ? samples * 2 - 1 : samples * (wide ? 2 : 1), true, (int) width, (int) height))
            return 0;

        const int format = rgb ? (wide ? IMAGE_FORMAT_RGB16 : IMAGE_FORMAT_RGB8) : (wide ? IMAGE_FORMAT_R16 : IMAGE_FORMAT_R8);
        image.create2D ((int) width, (int) height, format, 1, 0, 1);
        unsigned char* p = image.getData();

        if (! text)
        {
            if (! in.read (p, image.getSize()))
            {
                image.clear();
                return 0;
            }
            if (wide)
                for (std::size_t i = 0; i + 1 < image.getSize(); i += 2)
                    std::swap (p[i], p[i + 1]);
            return 1;
        }

        const std::int64_t top = wide ? 65535 : 255;
        for (std::size_t i = 0; i < (std::size_t) samples; ++i)
        {
            const std::string token = readPpmToken (in);
            if (token.empty())
            {
                image.clear();
                in.failShort();
                return 0;
            }
            const std::int64_t value = std::clamp<std::int64_t> (parsePpmInt (token) * top / maximum, 0, top);
            if (wide)
            {
                const std::uint16_t v = (std::uint16_t) value;
                std::memcpy (p + i * 2, &v, 2);
            }
            else
            {
                p[i] = (unsigned char) value;
            }
        }
        return 1;
    }
}
