#include "engine/image/Image.h"

#include "ImageTestSupport.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace kvn
{
    namespace
    {
        template <typename T>
        std::vector<T> pixelsOf (const Image& image)
        {
            std::vector<T> values (image.getSize() / sizeof (T));
            std::memcpy (values.data(), image.getData(), image.getSize());
            return values;
        }
    }

    TEST (ImageConvert, WithinFamilies)
    {
        Image image;
        image.create2D (1, 1, IMAGE_FORMAT_R8);
        image.getData()[0] = 200;
        Image to8 = image, to16 = image;
        ASSERT_EQ (to8.convertToFormat (IMAGE_FORMAT_RGBA8), 1);
        EXPECT_EQ (test::level0 (to8), (std::vector<unsigned char> { 200, 0, 0, 255 }));
        ASSERT_EQ (to16.convertToFormat (IMAGE_FORMAT_RGBA16), 1);
        EXPECT_EQ (pixelsOf<std::uint16_t> (to16), (std::vector<std::uint16_t> { 51400, 0, 0, 65535 }));

        Image wide;
        wide.create2D (1, 1, IMAGE_FORMAT_RGBA16);
        const std::uint16_t w[4] = { 65535, 32768, 256, 255 };
        std::memcpy (wide.getData(), w, 8);
        ASSERT_EQ (wide.convertToFormat (IMAGE_FORMAT_RGBA8), 1);
        EXPECT_EQ (test::level0 (wide), (std::vector<unsigned char> { 255, 127, 0, 0 }));

        Image floats;
        floats.create2D (1, 1, IMAGE_FORMAT_RGB32F);
        const float f[3] = { 0.5f, -2.0f, 3.0f };
        std::memcpy (floats.getData(), f, 12);
        ASSERT_EQ (floats.convertToFormat (IMAGE_FORMAT_RGBA16F), 1);
        EXPECT_EQ (pixelsOf<std::uint16_t> (floats), (std::vector<std::uint16_t> { 0x3800, 0xc000, 0x4200, 0x3c00 }));
        ASSERT_EQ (floats.convertToFormat (IMAGE_FORMAT_RGBA32F), 1);
        EXPECT_EQ (pixelsOf<float> (floats), (std::vector<float> { 0.5f, -2.0f, 3.0f, 1.0f }));

        EXPECT_EQ (Image::floatToHalf (1.0009765f), 0x3c00);

        // All levels and layers convert; sizes stay.
        Image cube;
        cube.createCube (4, 4, IMAGE_FORMAT_RG8, 3);
        cube.getData()[cube.getSize() - 1] = 255;
        ASSERT_EQ (cube.convertToFormat (IMAGE_FORMAT_RGB16), 1);
        EXPECT_EQ (cube.getNumMipmaps(), 3);
        EXPECT_EQ (cube.getSize(), 6u * (16 + 4 + 1) * 6);
        EXPECT_EQ (pixelsOf<std::uint16_t> (cube).end()[-2], 65535);
    }

    TEST (ImageConvert, RefusedPairsLeaveTheImage)
    {
        test::LogCapture log;
        Image image;
        image.create2D (2, 2, IMAGE_FORMAT_RGBA8);
        image.getData()[0] = 9;
        EXPECT_EQ (image.convertToFormat (IMAGE_FORMAT_R32F), 0);
        EXPECT_EQ (log.errors.back(), "Image::convertToFormat(): can't convert RGBA8 to R32F\n");
        EXPECT_EQ (image.getFormat(), IMAGE_FORMAT_RGBA8);
        EXPECT_EQ (image.getData()[0], 9);

        Image half;
        half.create2D (2, 2, IMAGE_FORMAT_R16F);
        EXPECT_EQ (half.convertToFormat (IMAGE_FORMAT_RGB16), 0);
        EXPECT_EQ (log.errors.back(), "Image::convertToFormat(): can't convert R16F to RGB16\n");

        Image empty;
        EXPECT_EQ (empty.convertToFormat (IMAGE_FORMAT_R8), 0);
        EXPECT_EQ (log.errors.back(), "Image::convertToFormat(): image is not loaded\n");

        unsigned char* before = image.getData();
        EXPECT_EQ (image.convertToFormat (IMAGE_FORMAT_RGBA8), 1);
        EXPECT_EQ (image.getData(), before);
    }

    TEST (ImageConvert, CombineAndDecombineEveryByte)
    {
        // Every 8-bit value through each packed format comes back as the unpacked form of its
        // nearest packed value.
        Image rgb;
        rgb.create2D (256, 1, IMAGE_FORMAT_RGB8);
        Image rgba;
        rgba.create2D (256, 1, IMAGE_FORMAT_RGBA8);
        for (int v = 0; v < 256; ++v)
        {
            for (int c = 0; c < 3; ++c)
                rgb.getData()[v * 3 + c] = (unsigned char) v;
            for (int c = 0; c < 4; ++c)
                rgba.getData()[v * 4 + c] = (unsigned char) v;
        }

        auto expectRound = [] (int v, int bits)
        {
            const int top = (1 << bits) - 1;
            const int packed = (int) ((float) v * ((float) top / 255.0f) + 0.5f);
            return bits == 4 ? packed * 17 : packed * 255 / top;
        };

        Image r565 = rgb;
        ASSERT_EQ (r565.convertToFormat (IMAGE_FORMAT_R5G6B5), 1);
        ASSERT_EQ (r565.convertToFormat (IMAGE_FORMAT_RGB8), 1);
        Image r4 = rgba, r5a1 = rgba;
        ASSERT_EQ (r4.convertToFormat (IMAGE_FORMAT_RGBA4), 1);
        ASSERT_EQ (r4.decombine(), 1);
        ASSERT_EQ (r5a1.combine (-1), 1);
        EXPECT_EQ (r5a1.getFormat(), IMAGE_FORMAT_RGB5A1);
        ASSERT_EQ (r5a1.decombine(), 1);
        for (int v = 0; v < 256; ++v)
        {
            ASSERT_EQ (r565.getData()[v * 3], expectRound (v, 5)) << v;
            ASSERT_EQ (r565.getData()[v * 3 + 1], expectRound (v, 6)) << v;
            ASSERT_EQ (r4.getData()[v * 4 + 3], expectRound (v, 4)) << v;
            ASSERT_EQ (r5a1.getData()[v * 4 + 2], expectRound (v, 5)) << v;
            ASSERT_EQ (r5a1.getData()[v * 4 + 3], v == 0 ? 0 : 255) << v;
        }

        Image one;
        one.create2D (1, 1, IMAGE_FORMAT_RGB8);
        one.getData()[0] = 255;
        one.getData()[1] = 128;
        ASSERT_EQ (one.combine(), 1);
        EXPECT_EQ (one.getData()[0] | one.getData()[1] << 8, 0xfc00);
        ASSERT_EQ (one.decombine(), 1);
        EXPECT_EQ (test::level0 (one), (std::vector<unsigned char> { 255, 129, 0 }));

        Image ten;
        ten.create2D (1, 1, IMAGE_FORMAT_RGBA16);
        const std::uint16_t w[4] = { 65535, 0, 32768, 49152 };
        std::memcpy (ten.getData(), w, 8);
        ASSERT_EQ (ten.convertToFormat (IMAGE_FORMAT_RGB10A2), 1);
        ASSERT_EQ (ten.decombine(), 1);
        EXPECT_EQ (pixelsOf<std::uint16_t> (ten), (std::vector<std::uint16_t> { 65535, 0, 512 * 65535 / 1023, 3 * 21845 }));

        test::LogCapture log;
        Image f;
        f.create2D (1, 1, IMAGE_FORMAT_R32F);
        EXPECT_EQ (f.combine(), 0);
        EXPECT_EQ (log.errors.back(), "Image::combine(): can't combine R32F image\n");
        EXPECT_EQ (f.decombine(), 0);
        EXPECT_EQ (log.errors.back(), "Image::decombine(): can't decombine R32F image\n");
    }

    TEST (ImageConvert, WholeImageLoopsFollowThePixelRules)
    {
        // Widths that leave tails after the vector steps; every pixel is checked against the
        // rule for one pixel.
        std::mt19937 random (27);
        for (int width : { 1, 5, 37, 64 })
        {
            Image rgb;
            rgb.create2D (width, 3, IMAGE_FORMAT_RGB8);
            for (std::size_t i = 0; i < rgb.getSize(); ++i)
                rgb.getData()[i] = (unsigned char) random();
            const std::vector<unsigned char> source = test::level0 (rgb);
            const std::size_t pixels = source.size() / 3;

            Image rgba = rgb, packed = rgb;
            ASSERT_EQ (rgba.convertToFormat (IMAGE_FORMAT_RGBA8), 1);
            ASSERT_EQ (packed.convertToFormat (IMAGE_FORMAT_R5G6B5), 1);
            const auto words = pixelsOf<std::uint16_t> (packed);
            auto round = [] (unsigned v, int top) { return (unsigned) ((float) v * ((float) top / 255.0f) + 0.5f); };
            for (std::size_t i = 0; i < pixels; ++i)
            {
                const unsigned char* p = source.data() + i * 3;
                const std::vector<unsigned char> expanded { p[0], p[1], p[2], 255 };
                ASSERT_EQ (std::vector<unsigned char> (rgba.getData() + i * 4, rgba.getData() + i * 4 + 4), expanded) << width << " " << i;
                ASSERT_EQ (words[i], round (p[0], 31) << 11 | round (p[1], 63) << 5 | round (p[2], 31)) << width << " " << i;
            }
        }

        // Floats to halves: a sweep over all bit patterns, the edges of each range and both
        // signs, through a three-channel image so that the count is not a multiple of the step.
        std::vector<std::uint32_t> patterns;
        for (std::uint64_t b = 0; b < (1ull << 32); b += 65521)
            patterns.push_back ((std::uint32_t) b);
        for (std::uint32_t edge : { 0x00000000u, 0x00000001u, 0x007fffffu, 0x33000000u, 0x337fffffu, 0x387fffffu, 0x38800000u,
                                    0x477fe000u, 0x477fffffu, 0x47800000u, 0x7f7fffffu, 0x7f800000u, 0x7f800001u, 0x7fc00000u, 0x7fffffffu })
        {
            patterns.push_back (edge);
            patterns.push_back (edge | 0x80000000u);
        }
        while (patterns.size() % 3 != 0 || (patterns.size() / 3) % 8 == 0)
            patterns.push_back ((std::uint32_t) random());

        Image floats;
        floats.create2D ((int) (patterns.size() / 3), 1, IMAGE_FORMAT_RGB32F);
        std::memcpy (floats.getData(), patterns.data(), floats.getSize());
        ASSERT_EQ (floats.convertToFormat (IMAGE_FORMAT_RGB16F), 1);
        const auto halves = pixelsOf<std::uint16_t> (floats);
        for (std::size_t i = 0; i < patterns.size(); ++i)
        {
            const std::uint32_t b = patterns[i];
            const std::uint32_t e = (b >> 23) & 0xff, m = b & 0x7fffff;
            // The rule, case by case: NaN and infinity, beyond the range, normal, subnormal.
            std::uint32_t expected;
            if (e == 255)
                expected = 0x7c00u | (m != 0 ? 0x200u : 0u);
            else if (e >= 143)
                expected = 0x7bff;
            else if (e > 112)
                expected = (e - 112) << 10 | m >> 13;
            else
                expected = 126 - e >= 32 ? 0u : (m | 0x800000u) >> (126 - e);
            expected |= (b >> 16) & 0x8000;
            float f;
            std::memcpy (&f, &b, 4);
            ASSERT_EQ (halves[i], expected) << std::hex << b;
            ASSERT_EQ (Image::floatToHalf (f), expected) << std::hex << b;
        }
    }

    TEST (ImageConvert, HalvesMatchNumpy)
    {
        if (! test::havePython ({ "numpy" }))
            GTEST_SKIP() << "python3-numpy is not installed";

        test::TempFolder folder;
        const std::string halves = folder.path ("halves.bin"), floats = folder.path ("floats.bin");
        const std::string narrowIn = folder.path ("narrow_in.bin"), narrowOut = folder.path ("narrow_out.bin");

        std::mt19937 random (27);
        std::uniform_real_distribution<float> range (-65504.0f, 65504.0f);
        std::uniform_real_distribution<float> exponent (-24.0f, 15.9f);
        std::vector<float> inputs (1000000);
        for (std::size_t i = 0; i < inputs.size(); ++i)
        {
            // Half of the values spread evenly, half spread over the exponents (subnormals included).
            const float sign = (i & 2) != 0 ? -1.0f : 1.0f;
            inputs[i] = (i & 1) != 0 ? range (random) : sign * std::exp2 (exponent (random));
        }
        std::vector<unsigned char> bytes (inputs.size() * 4);
        std::memcpy (bytes.data(), inputs.data(), bytes.size());
        test::writeBytes (narrowIn, bytes);

        ASSERT_TRUE (test::runTool ({ "/usr/bin/python3", "-c",
            "import numpy as np, sys\n"
            "np.arange(65536, dtype=np.uint32).astype(np.uint16).view(np.float16).astype(np.float32).tofile(sys.argv[1])\n"
            "np.fromfile(sys.argv[2], dtype=np.float32).astype(np.float16).tofile(sys.argv[3])\n",
            floats, narrowIn, narrowOut }));

        const std::vector<unsigned char> widened = test::readBytes (floats);
        ASSERT_EQ (widened.size(), 65536u * 4);
        for (std::uint32_t h = 0; h < 65536; ++h)
        {
            if (((h >> 10) & 0x1f) == 0x1f)
                continue;
            std::uint32_t expected, actual;
            std::memcpy (&expected, widened.data() + h * 4, 4);
            const float f = Image::halfToFloat ((std::uint16_t) h);
            std::memcpy (&actual, &f, 4);
            ASSERT_EQ (actual, expected) << std::hex << h;
        }

        const std::vector<unsigned char> narrowed = test::readBytes (narrowOut);
        ASSERT_EQ (narrowed.size(), inputs.size() * 2);
        for (std::size_t i = 0; i < inputs.size(); ++i)
        {
            std::uint16_t numpyHalf;
            std::memcpy (&numpyHalf, narrowed.data() + i * 2, 2);
            const std::uint16_t ours = Image::floatToHalf (inputs[i]);
            // Truncation gives numpy's nearest half or the next one toward zero.
            const bool same = ours == numpyHalf;
            const bool towardZero = (numpyHalf & 0x7fff) != 0 && ours == numpyHalf - 1 && (ours & 0x8000) == (numpyHalf & 0x8000);
            const bool toZero = (numpyHalf & 0x7fff) == 0 && (ours & 0x7fff) == 0;
            ASSERT_TRUE (same || towardZero || toZero) << inputs[i] << " ours " << std::hex << ours << " numpy " << numpyHalf;
            ASSERT_LE (std::fabs (Image::halfToFloat (ours)), std::fabs (inputs[i]));
        }
    }

    TEST (ImageConvert, TypeConversions)
    {
        test::LogCapture log;

        Image strip;
        strip.create2D (64, 256, IMAGE_FORMAT_R8);
        strip.getData()[64 * 64 * 2 + 5] = 42;
        ASSERT_EQ (strip.convertToType (IMAGE_3D), 1);
        EXPECT_EQ (strip.getDepth(), 4);
        EXPECT_EQ (strip.getHeight(), 64);
        EXPECT_EQ (strip.get3D (5, 0, 2).i[0], 42u);

        Image bad;
        bad.create2D (64, 200, IMAGE_FORMAT_R8);
        EXPECT_EQ (bad.convertToType (IMAGE_3D), 0);
        EXPECT_EQ (log.errors.back(), "Image::convertToType(): can't convert 64x200 2D image to 3D\n");

        // A horizontal cross: every face tagged with its number plus one, and its corner pixels.
        Image cross;
        cross.create2D (1024, 768, IMAGE_FORMAT_R8);
        const int cells[6][2] = { { 2, 1 }, { 0, 1 }, { 1, 0 }, { 1, 2 }, { 1, 1 }, { 3, 1 } };
        for (int face = 0; face < 6; ++face)
        {
            cross.set2D (cells[face][0] * 256, cells[face][1] * 256, face + 1, 0, 0, 0);
            cross.set2D (cells[face][0] * 256 + 255, cells[face][1] * 256 + 1, 100 + face, 0, 0, 0);
        }
        Image cube = cross;
        ASSERT_EQ (cube.convertToType (IMAGE_CUBE), 1);
        EXPECT_EQ (cube.getWidth(), 256);
        for (int face = 0; face < 6; ++face)
        {
            EXPECT_EQ (cube.getCube (0, 0, face).i[0], (unsigned) face + 1);
            EXPECT_EQ (cube.getCube (255, 1, face).i[0], 100u + (unsigned) face);
        }
        ASSERT_EQ (cube.convertToType (IMAGE_2D), 1);
        EXPECT_EQ (test::level0 (cube), test::level0 (cross));

        // A vertical cross turns face 5 by half a turn.
        Image vertical;
        vertical.create2D (768, 1024, IMAGE_FORMAT_R8);
        vertical.set2D (256, 768, 77, 0, 0, 0);
        vertical.set2D (256 + 3, 768 + 1, 78, 0, 0, 0);
        vertical.set2D (512, 256, 55, 0, 0, 0);
        ASSERT_EQ (vertical.convertToType (IMAGE_CUBE), 1);
        EXPECT_EQ (vertical.getCube (255, 255, 5).i[0], 77u);
        EXPECT_EQ (vertical.getCube (252, 254, 5).i[0], 78u);
        EXPECT_EQ (vertical.getCube (0, 0, 0).i[0], 55u);

        Image square;
        square.create2D (1000, 1000, IMAGE_FORMAT_R8);
        EXPECT_EQ (square.convertToType (IMAGE_CUBE), 0);
        EXPECT_EQ (log.errors.back(), "Image::convertToType(): can't convert 1000x1000 2D image to Cube\n");

        Image small;
        small.createCube (32, 32, IMAGE_FORMAT_R8, 6);
        ASSERT_EQ (small.set (0, 3), 1);
        Image array = small;
        ASSERT_EQ (array.convertToType (IMAGE_2D_ARRAY), 1);
        EXPECT_EQ (array.getNumMipmaps(), 6);
        EXPECT_EQ (array.getNumLayers(), 6);
        ASSERT_EQ (small.convertToType (IMAGE_2D), 1);
        EXPECT_EQ (small.getWidth(), 128);
        EXPECT_EQ (small.getHeight(), 96);
        EXPECT_EQ (small.getNumMipmaps(), 1);
        for (const auto& empty : { std::pair { 0, 0 }, { 2, 0 }, { 3, 0 }, { 0, 2 }, { 2, 2 }, { 3, 2 } })
            EXPECT_EQ (small.get2D (empty.first * 32 + 7, empty.second * 32 + 7).i[0], 0u);
        EXPECT_EQ (small.get2D (32 + 7, 7).i[0], 3u);

        Image layers;
        layers.create2DArray (16, 16, 5, IMAGE_FORMAT_RGBA8, 2);
        ASSERT_EQ (layers.convertToType (IMAGE_2D), 1);
        EXPECT_EQ (layers.getHeight(), 80);

        Image volume;
        volume.create3D (4, 4, 8, IMAGE_FORMAT_R8, 3);
        ASSERT_EQ (volume.convertToType (IMAGE_2D_ARRAY), 1);
        EXPECT_EQ (volume.getNumLayers(), 8);
        EXPECT_EQ (volume.getNumMipmaps(), 1);

        const struct { int from, to; } refused[] = {
            { IMAGE_2D, IMAGE_2D_ARRAY }, { IMAGE_3D, IMAGE_CUBE }, { IMAGE_CUBE, IMAGE_3D }, { IMAGE_2D_ARRAY, IMAGE_3D }, { IMAGE_2D_ARRAY, IMAGE_CUBE },
        };
        for (const auto& r : refused)
        {
            Image image;
            if (r.from == IMAGE_2D) image.create2D (4, 4, IMAGE_FORMAT_R8);
            if (r.from == IMAGE_3D) image.create3D (4, 4, 4, IMAGE_FORMAT_R8);
            if (r.from == IMAGE_CUBE) image.createCube (4, 4, IMAGE_FORMAT_R8);
            if (r.from == IMAGE_2D_ARRAY) image.create2DArray (4, 4, 2, IMAGE_FORMAT_R8);
            EXPECT_EQ (image.convertToType (r.to), 0);
            EXPECT_EQ (log.errors.back(), std::string ("Image::convertToType(): can't convert ") + Image::getTypeName (r.from) + " to "
                                              + Image::getTypeName (r.to) + "\n");
        }

        // A compressed image that cannot be decoded is not rearranged.
        Image blocks;
        blocks.create2D (6, 12, IMAGE_FORMAT_DXT1);
        EXPECT_EQ (blocks.convertToType (IMAGE_3D), 0);
        EXPECT_EQ (blocks.getType(), IMAGE_2D);
        EXPECT_EQ (blocks.getFormat(), IMAGE_FORMAT_DXT1);
    }
}
