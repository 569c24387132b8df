#include "engine/image/Image.h"

#include "ImageTestSupport.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kvn
{
    TEST (ImageFilters, Blur)
    {
        Image row;
        row.create2D (3, 1, IMAGE_FORMAT_R8, 2);
        row.getData()[2] = 255;
        ASSERT_EQ (row.blur (1), 1);
        EXPECT_EQ (row.getNumMipmaps(), 1);
        EXPECT_EQ (test::level0 (row), (std::vector<unsigned char> { 0, 85, 170 }));

        Image zero;
        zero.create2D (2, 2, IMAGE_FORMAT_R8);
        std::memset (zero.getData(), 50, 4);
        ASSERT_EQ (zero.blur (-1), 1);
        EXPECT_EQ (test::level0 (zero), (std::vector<unsigned char> { 0, 0, 0, 0 }));

        Image half;
        half.create2D (2, 1, IMAGE_FORMAT_R16F);
        const std::uint16_t h[2] = { 0x3c00, 0x4000 };
        std::memcpy (half.getData(), h, 4);
        ASSERT_EQ (half.blur (0), 1);
        EXPECT_EQ (half.getFormat(), IMAGE_FORMAT_R16F);
        EXPECT_EQ (std::memcmp (half.getData(), h, 4), 0);

        // Large radii sum in 64 bits: a 16-bit row of 65535 stays 65535.
        Image wide;
        wide.create2D (4, 1, IMAGE_FORMAT_R16);
        std::memset (wide.getData(), 0xff, 8);
        ASSERT_EQ (wide.blur (40000), 1);
        EXPECT_EQ (wide.get2D (2, 0).i[0], 65535u);

        test::LogCapture log;
        Image volume;
        volume.create3D (2, 2, 2, IMAGE_FORMAT_R8);
        EXPECT_EQ (volume.blur (1), 0);
        EXPECT_EQ (log.errors.back(), "Image::blur(): can't blur 3D image\n");
        Image packed;
        packed.create2D (2, 2, IMAGE_FORMAT_RGBA4);
        EXPECT_EQ (packed.blur (1), 0);
        EXPECT_EQ (log.errors.back(), "Image::blur(): can't blur RGBA4 image\n");
    }

    TEST (ImageFilters, CubeBlurCrossesFaceEdges)
    {
        Image cube;
        cube.createCube (4, 4, IMAGE_FORMAT_R8, 2);
        // Face 4's right column is bright; face 0's left edge sees it as its left neighbour.
        for (int y = 0; y < 4; ++y)
            cube.setCube (3, y, 4, 240, 0, 0);
        ASSERT_EQ (cube.blur (1), 1);
        EXPECT_EQ (cube.getNumMipmaps(), 1);
        EXPECT_EQ (cube.getCube (0, 1, 0).i[0], 80u);
        EXPECT_EQ (cube.getCube (1, 1, 0).i[0], 0u);
        EXPECT_EQ (cube.getCube (3, 1, 4).i[0], 80u);   // its right neighbour, face 0, is dark
        EXPECT_EQ (cube.getCube (2, 1, 4).i[0], 80u);
        // Face 1's right neighbour is face 4's left edge, which is dark.
        EXPECT_EQ (cube.getCube (3, 1, 1).i[0], 0u);
    }

    TEST (ImageFilters, Extrude)
    {
        Image image;
        image.create2D (3, 3, IMAGE_FORMAT_RGBA8, 2);
        const unsigned char centre[4] = { 90, 60, 30, 200 };
        std::memcpy (image.getData() + 16, centre, 4);
        Image none = image;
        ASSERT_EQ (image.extrude (1), 1);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ (std::memcmp (image.getData() + i * 4, centre, 4), 0) << i;

        ASSERT_EQ (none.extrude (0), 1);
        EXPECT_EQ (none.getNumMipmaps(), 1);
        EXPECT_EQ (none.getData()[0], 0);

        Image two;
        two.create2D (3, 1, IMAGE_FORMAT_RGBA8);
        const unsigned char px[12] = { 10, 10, 10, 200, 0, 0, 0, 0, 90, 90, 90, 100 };
        std::memcpy (two.getData(), px, 12);
        ASSERT_EQ (two.extrude (1), 1);
        EXPECT_EQ (two.get2D (1, 0).i[0], 10u);
        EXPECT_EQ (two.get2D (1, 0).i[3], 200u);

        test::LogCapture log;
        Image rgb;
        rgb.create2D (2, 2, IMAGE_FORMAT_RGB8);
        EXPECT_EQ (rgb.extrude (1), 0);
        EXPECT_EQ (log.errors.back(), "Image::extrude(): can't extrude RGB8 image\n");
    }

    TEST (ImageFilters, NormalizeAndExpand)
    {
        struct Case { int format; std::vector<unsigned char> in, out; int outFormat; };
        const Case cases[] = {
            { IMAGE_FORMAT_RGB8, { 255, 128, 128 }, { 254, 127, 127 }, IMAGE_FORMAT_RGB8 },
            { IMAGE_FORMAT_RGB8, { 128, 128, 128 }, { 201, 201, 201 }, IMAGE_FORMAT_RGB8 },
            { IMAGE_FORMAT_RG8, { 128, 128 }, { 128, 128, 254 }, IMAGE_FORMAT_RGB8 },
            { IMAGE_FORMAT_RG8, { 0, 0 }, { 0, 0, 127 }, IMAGE_FORMAT_RGB8 },
        };
        for (const auto& c : cases)
        {
            Image image;
            image.create2D (1, 1, c.format);
            std::memcpy (image.getData(), c.in.data(), c.in.size());
            ASSERT_EQ (image.normalize(), 1);
            EXPECT_EQ (image.getFormat(), c.outFormat);
            EXPECT_EQ (test::level0 (image), c.out);
        }

        Image bytes;
        bytes.create2D (2, 1, IMAGE_FORMAT_R8);
        bytes.getData()[0] = 200;
        bytes.getData()[1] = 100;
        ASSERT_EQ (bytes.expand(), 1);
        EXPECT_EQ ((int) (signed char) bytes.getData()[0], 72);
        EXPECT_EQ ((int) (signed char) bytes.getData()[1], -28);

        Image ati2;
        ati2.create2D (4, 4, IMAGE_FORMAT_ATI2);
        ASSERT_EQ (ati2.expand(), 1);
        EXPECT_EQ (ati2.getData()[9], 0x80);
        EXPECT_EQ (ati2.getData()[2], 0);

        test::LogCapture log;
        Image f;
        f.create2D (1, 1, IMAGE_FORMAT_R32F);
        EXPECT_EQ (f.expand(), 0);
        EXPECT_EQ (log.errors.back(), "Image::expand(): can't expand R32F image\n");
        EXPECT_EQ (f.normalize(), 0);
        EXPECT_EQ (log.errors.back(), "Image::normalize(): can't normalize R32F image\n");
    }

    TEST (ImageFilters, Blend)
    {
        Image dst, src;
        dst.create2D (2, 1, IMAGE_FORMAT_R8);
        src.create2D (2, 1, IMAGE_FORMAT_R8);
        dst.getData()[0] = 200;
        dst.getData()[1] = 200;
        src.getData()[0] = 101;
        src.getData()[1] = 255;
        ASSERT_EQ (dst.blend (src, 0, 0, 0, 0, 2, 1, 0.5f), 1);
        EXPECT_EQ (test::level0 (dst), (std::vector<unsigned char> { 250, 255 }));

        Image a, b;
        a.create2D (2, 1, IMAGE_FORMAT_RGBA8);
        b.create2D (2, 1, IMAGE_FORMAT_RGBA8);
        const unsigned char da[8] = { 1, 2, 3, 4, 1, 2, 3, 4 };
        const unsigned char sb[8] = { 9, 9, 9, 0, 7, 8, 9, 255 };
        std::memcpy (a.getData(), da, 8);
        std::memcpy (b.getData(), sb, 8);
        ASSERT_EQ (a.blend (b, 0, 0, 0, 0, 2, 1), 1);
        EXPECT_EQ (test::level0 (a), (std::vector<unsigned char> { 1, 2, 3, 4, 7, 8, 9, 255 }));

        Image rgb;
        rgb.create2D (2, 1, IMAGE_FORMAT_RGB8);
        EXPECT_EQ (rgb.blend (b, 0, 0, 0, 0, 2, 1), 1);

        test::LogCapture log;
        EXPECT_EQ (a.blend (rgb, 0, 0, 0, 0, 1, 1), 0);
        EXPECT_EQ (log.errors.back(), "Image::blend(): can't blend RGBA8 and RGB8 images\n");
        Image f;
        f.create2D (1, 1, IMAGE_FORMAT_R32F);
        EXPECT_EQ (a.blend (f, 0, 0, 0, 0, 1, 1), 0);
        EXPECT_EQ (log.errors.back(), "Image::blend(): can't blend R32F image\n");
        // Rectangles outside level 0 of either image are refused, the image unchanged.
        EXPECT_EQ (a.blend (b, 1, 0, 0, 0, 2, 1), 0);
        EXPECT_EQ (a.blend (b, 0, 0, 0, -1, 1, 1), 0);
        EXPECT_EQ (test::level0 (a), (std::vector<unsigned char> { 1, 2, 3, 4, 7, 8, 9, 255 }));
    }
}
