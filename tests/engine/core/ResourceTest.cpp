#include "engine/core/Resource.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace kvn
{
    namespace
    {
        std::string base64 (const std::vector<unsigned char>& bytes)
        {
            static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            std::string out;

            for (std::size_t i = 0; i < bytes.size(); i += 3)
            {
                const std::uint32_t n = (std::uint32_t) bytes[i] << 16
                                      | (i + 1 < bytes.size() ? (std::uint32_t) bytes[i + 1] << 8 : 0u)
                                      | (i + 2 < bytes.size() ? (std::uint32_t) bytes[i + 2] : 0u);
                out += alphabet[(n >> 18) & 63];
                out += alphabet[(n >> 12) & 63];
                out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
                out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
            }

            return out;
        }

        /** An embedded resource as the build writes it: header, then lines of 160 characters. */
        struct EmbeddedResource
        {
            explicit EmbeddedResource (const std::string& text, bool emptyLines = false)
            {
                uLongf packedSize = compressBound ((uLong) text.size());
                std::vector<unsigned char> packed (packedSize);
                compress (packed.data(), &packedSize, reinterpret_cast<const Bytef*> (text.data()), (uLong) text.size());
                packed.resize (packedSize);

                lines.push_back (std::to_string (packedSize) + " " + std::to_string (text.size()));
                const std::string encoded = base64 (packed);

                for (std::size_t i = 0; i < encoded.size(); i += 160)
                {
                    lines.push_back (encoded.substr (i, 160));

                    if (emptyLines)
                        lines.push_back ("");
                }
            }

            std::vector<const char*> pointers() const
            {
                std::vector<const char*> p;

                for (const auto& l : lines)
                    p.push_back (l.c_str());

                return p;
            }

            std::vector<std::string> lines;
        };

        std::string sampleText (std::size_t size)
        {
            std::string text;
            unsigned state = 12345;

            while (text.size() < size)
            {
                state = state * 1664525u + 1013904223u;
                text += "float4 main(float2 uv : TEXCOORD0) : SV_TARGET { return " + std::to_string (state % 1000) + "; }\n";
            }

            text.resize (size);
            return text;
        }

        std::string load (const std::vector<const char*>& entries, int& size)
        {
            std::unique_ptr<unsigned char[]> block (Resource::load (entries.data(), (int) entries.size(), size));
            return block != nullptr ? std::string (reinterpret_cast<const char*> (block.get())) : std::string ("<null>");
        }
    }

    TEST (EngineResource, DecodesAndInflatesEveryPadding)
    {
        for (std::size_t size : { 0u, 1u, 4276u, 4277u, 4278u, 100000u })
        {
            for (bool emptyLines : { false, true })
            {
                const std::string text = sampleText (size);
                const EmbeddedResource resource (text, emptyLines);
                int loadedSize = -1;
                EXPECT_EQ (load (resource.pointers(), loadedSize), text) << size;
                EXPECT_EQ (loadedSize, (int) size);
            }
        }

        // The array form knows its own length.
        static const char* const fixed[] = { "8 0", "eJwDAAAAAAE=" };
        int size = -1;
        std::unique_ptr<unsigned char[]> block (Resource::load (fixed, size));
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (block[0], 0);
    }

    TEST (EngineResource, BadResourcesFailWithSizeZero)
    {
        const EmbeddedResource good (sampleText (5000));
        const std::string sizeError = "Resource::load(): can't get resource size\n";
        const std::string inflateError = "Resource::load(): can't decompress resource\n";

        auto withHeader = [&] (const std::string& header) {
            EmbeddedResource r = good;
            r.lines[0] = header;
            return r;
        };

        auto corrupted = [&] (std::size_t line, std::size_t at, char c) {
            EmbeddedResource r = good;
            r.lines[line][at] = c;
            return r;
        };

        EmbeddedResource shortened = good;
        shortened.lines.pop_back();

        const struct { EmbeddedResource resource; std::string error; } cases[] = {
            { withHeader ("1403"), sizeError },
            { withHeader ("x y"), inflateError },   // the engine's scanner reads words without digits as 0
            { withHeader ("-5 10"), sizeError },
            { withHeader ("999999999 10"), sizeError },
            { withHeader (good.lines[0] + "0"), inflateError },
            { corrupted (1, 10, good.lines[1][10] == 'A' ? 'B' : 'A'), inflateError },
            { corrupted (1, 0, '@'), inflateError },
            { corrupted (1, 0, '\xC3'), inflateError },
            { shortened, inflateError },
        };

        for (const auto& c : cases)
        {
            test::LogCapture log;
            int size = -1;
            EXPECT_EQ (load (c.resource.pointers(), size), "<null>") << c.resource.lines[0];
            EXPECT_EQ (size, 0);
            ASSERT_EQ (log.errors.size(), 1u);
            EXPECT_EQ (log.errors[0], c.error) << c.resource.lines[0];
        }

        test::LogCapture log;
        int size = -1;
        EXPECT_EQ (Resource::load (nullptr, 0, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (log.errors, std::vector<std::string> { "Resource::load(): resource is NULL\n" });
    }
}
