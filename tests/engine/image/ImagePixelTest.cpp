#include "engine/image/Image.h"

#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kvn
{
    TEST (ImagePixel, GetFillsMissingChannels)
    {
        Image r8;
        r8.create2D (1, 1, IMAGE_FORMAT_R8);
        r8.getData()[0] = 7;
        const Image::Pixel p = r8.get2D (0, 0);
        EXPECT_EQ (p.i[0], 7u);
        EXPECT_EQ (p.i[1], 0u);
        EXPECT_EQ (p.i[2], 0u);
        EXPECT_EQ (p.i[3], 255u);

        Image half;
        half.create2D (1, 1, IMAGE_FORMAT_RGB16F);
        const std::uint16_t bits[3] = { 0x3800, 0xc000, 0x4200 };
        std::memcpy (half.getData(), bits, 6);
        const Image::Pixel h = half.get2D (0, 0);
        EXPECT_EQ (h.i[0], 0x3800u);
        EXPECT_EQ (h.i[1], 0xc000u);
        EXPECT_EQ (h.i[3], 15360u);

        Image f;
        f.create2D (1, 1, IMAGE_FORMAT_RG32F);
        EXPECT_EQ (f.get2D (0, 0).f[3], 1.0f);
    }

    TEST (ImagePixel, SetStoresLowBitsAndWraps)
    {
        Image image;
        image.create2D (3, 2, IMAGE_FORMAT_RGBA8);
        image.set2D (0, 0, 300, 1, 2, 3);
        EXPECT_EQ (image.getData()[0], 44);
        EXPECT_EQ (image.getData()[3], 3);

        image.set2D (2, 1, 9, 9, 9, 9);
        EXPECT_EQ (image.get2D (2, 1).i[0], 9u);
        EXPECT_EQ (image.get2D (3, 1).i[0], image.get2D (0, 1).i[0]);
        EXPECT_EQ (image.get2D (0, 2).i[0], 44u);
        // Negative coordinates wrap as true remainders, also for widths that are not powers of two.
        EXPECT_EQ (image.get2D (-1, -1).i[0], 9u);
    }

    TEST (ImagePixel, LayersAndSlices)
    {
        Image cube;
        cube.createCube (2, 2, IMAGE_FORMAT_R8, 2);
        for (int face = 0; face < 6; ++face)
            cube.setCube (1, 0, face, 10 + face, 0, 0);
        // Face f begins after f layers of 2x2 + 1x1 pixels.
        for (int face = 0; face < 6; ++face)
            EXPECT_EQ (cube.getData()[face * 5 + 1], 10 + face);
        EXPECT_EQ (cube.getCube (1, 0, 4).i[0], 14u);

        test::LogCapture log;
        EXPECT_EQ (cube.getCube (0, 0, 6).i[0], 0u);
        cube.setCube (0, 0, -1, 1, 1, 1);
        ASSERT_EQ (log.errors.size(), 2u);
        EXPECT_EQ (log.errors[0], "Image::get(): can't get pixel from R8 image\n");
        EXPECT_EQ (log.errors[1], "Image::set(): can't set pixel to R8 image\n");

        Image volume;
        volume.create3D (2, 2, 3, IMAGE_FORMAT_R16);
        volume.set3D (1, 1, 2, 500, 0, 0, 0);
        EXPECT_EQ (volume.get3D (1, 1, 2).i[0], 500u);
        EXPECT_EQ (volume.get3D (1, 1, 5).i[0], 500u);

        Image packed;
        packed.create2D (1, 1, IMAGE_FORMAT_R5G6B5);
        packed.get2D (0, 0);
        EXPECT_EQ (log.errors.back(), "Image::get(): can't get pixel from R5G6B5 image\n");
    }

    TEST (ImagePixel, BilinearSampling)
    {
        Image image;
        image.create2D (2, 1, IMAGE_FORMAT_R8);
        image.getData()[1] = 100;
        const struct { float u; unsigned expected; } cases[] = { { 0.0f, 0 }, { 1.0f, 100 }, { 0.5f, 50 }, { 0.25f, 25 }, { 0.125f, 12 } };
        for (const auto& c : cases)
            EXPECT_EQ (image.sampleLinear (c.u, 0.0f).i[0], c.expected) << c.u;

        Image narrow;
        narrow.create2D (1, 2, IMAGE_FORMAT_R32F);
        reinterpret_cast<float*> (narrow.getData())[1] = 2.0f;
        EXPECT_FLOAT_EQ (narrow.sampleLinear (1.0f, 0.5f).f[0], 1.0f);

        Image volume;
        volume.create3D (1, 1, 4, IMAGE_FORMAT_R8);
        volume.getData()[3] = 200;
        volume.getData()[0] = 20;
        EXPECT_EQ (volume.sampleLinear3D (0.0f, 0.0f, 1.0f).i[0], 200u);

        test::LogCapture log;
        Image half;
        half.create2D (2, 2, IMAGE_FORMAT_RGBA16F);
        half.sampleLinear (0.5f, 0.5f);
        ASSERT_FALSE (log.errors.empty());
        EXPECT_EQ (log.errors[0], "Image::get(): can't get pixel from RGBA16F image\n");
    }

    TEST (ImagePixel, CubeDirectionsPickFaces)
    {
        Image cube;
        cube.createCube (3, 3, IMAGE_FORMAT_R8);
        for (int face = 0; face < 6; ++face)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    cube.setCube (x, y, face, face * 40 + (x == 1 && y == 1 ? 1 : 0), 0, 0);

        const struct { float x, y, z; unsigned expected; } cases[] = {
            { 1, 0, 0, 1 }, { -1, 0, 0, 41 }, { 0, 1, 0, 81 }, { 0, -1, 0, 121 }, { 0, 0, 1, 161 }, { 0, 0, -1, 201 },
        };
        for (const auto& c : cases)
            EXPECT_EQ (cube.sampleCube (c.x, c.y, c.z).i[0], c.expected) << c.x << c.y << c.z;
        // Ties go to the later axis.
        EXPECT_EQ (cube.sampleCube (1, 1, 0).i[0] / 40, 2u);
        EXPECT_EQ (cube.sampleCube (1, 0, 1).i[0] / 40, 4u);
    }
}
