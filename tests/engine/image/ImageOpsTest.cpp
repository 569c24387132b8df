#include "engine/image/Image.h"

#include "ImageTestSupport.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kvn
{
    namespace
    {
        Image letters (int width, int height)
        {
            Image image;
            image.create2D (width, height, IMAGE_FORMAT_R8, 2);
            for (int i = 0; i < width * height; ++i)
                image.getData()[i] = (unsigned char) ('a' + i);
            return image;
        }

        std::string text (const Image& image)
        {
            return std::string (image.getData(), image.getData() + image.getMipmapSize (0));
        }
    }

    TEST (ImageOps, FlipsAndRotations)
    {
        Image rows = letters (2, 3);
        ASSERT_EQ (rows.flipY(), 1);
        EXPECT_EQ (text (rows), "efcdab");
        EXPECT_EQ (rows.getNumMipmaps(), 1);
        Image columns = letters (3, 2);
        ASSERT_EQ (columns.flipX(), 1);
        EXPECT_EQ (text (columns), "cbafed");

        const struct { int steps; int width; const char* result; } cases[] = {
            { 1, 2, "daebfc" }, { -1, 2, "cfbead" }, { 4, 3, "abcdef" }, { 0, 3, "abcdef" }, { 5, 2, "daebfc" }, { -6, 3, "fedcba" },
        };
        for (const auto& c : cases)
        {
            Image image = letters (3, 2);
            ASSERT_EQ (image.rotate (c.steps), 1);
            EXPECT_EQ (image.getWidth(), c.width) << c.steps;
            EXPECT_EQ (text (image), c.result) << c.steps;
        }
        Image kept = letters (3, 2);
        kept.rotate (4);
        EXPECT_EQ (kept.getNumMipmaps(), 2);

        test::LogCapture log;
        Image cube;
        cube.createCube (2, 2, IMAGE_FORMAT_R8);
        EXPECT_EQ (cube.flipX(), 0);
        EXPECT_EQ (log.errors.back(), "Image::flipX(): can't flip Cube image\n");
        Image dxt;
        dxt.create2D (4, 4, IMAGE_FORMAT_DXT1);
        EXPECT_EQ (dxt.rotate (1), 0);
        EXPECT_EQ (log.errors.back(), "Image::rotate(): can't rotate DXT1 image\n");
    }

    TEST (ImageOps, CubeRotationCyclesAxes)
    {
        Image cube;
        cube.createCube (2, 2, IMAGE_FORMAT_R8, 2);
        for (std::size_t i = 0; i < cube.getSize(); ++i)
            cube.getData()[i] = (unsigned char) (i * 7 + 1);
        Image original = cube;
        original.rotate (0);

        Image three = cube;
        ASSERT_EQ (three.rotate (3), 1);
        EXPECT_EQ (std::memcmp (three.getData(), cube.getData(), cube.getSize()), 0);

        ASSERT_EQ (cube.rotate (1), 1);
        EXPECT_EQ (cube.getNumMipmaps(), 1);
        // New face 1 is old face 3 unturned; new face 0 is old face 2 turned twice.
        EXPECT_EQ (cube.getCube (0, 0, 1).i[0], original.getCube (0, 0, 3).i[0]);
        EXPECT_EQ (cube.getCube (0, 0, 0).i[0], original.getCube (1, 1, 2).i[0]);
        ASSERT_EQ (cube.rotate (-1), 1);
        for (int face = 0; face < 6; ++face)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    EXPECT_EQ (cube.getCube (x, y, face).i[0], original.getCube (x, y, face).i[0]);
    }

    TEST (ImageOps, RectangleCopy)
    {
        Image dst;
        dst.create2D (4, 4, IMAGE_FORMAT_RGBA8);
        Image src;
        src.create2D (2, 2, IMAGE_FORMAT_RGB8);
        std::memset (src.getData(), 9, src.getSize());
        ASSERT_EQ (dst.copy (src, 1, 2, 0, 0, 2, 2), 1);
        EXPECT_EQ (dst.get2D (1, 2).i[0], 9u);
        EXPECT_EQ (dst.get2D (2, 3).i[3], 255u);
        EXPECT_EQ (dst.get2D (0, 2).i[0], 0u);

        test::LogCapture log;
        Image dxt;
        dxt.create2D (8, 8, IMAGE_FORMAT_DXT1);
        Image other = dxt;
        EXPECT_EQ (dxt.copy (other, 2, 0, 0, 0, 4, 4), 0);
        EXPECT_EQ (log.errors.back(), "Image::copy(): bad destination coordinates 2x0\n");
        other.getData()[0] = 5;
        ASSERT_EQ (dxt.copy (other, 4, 4, 0, 0, 4, 4), 1);
        EXPECT_EQ (dxt.getData()[8 * 3], 5);

        // Rectangles reaching outside either image are refused, the image unchanged.
        EXPECT_EQ (dst.copy (src, 3, 3, 0, 0, 2, 2), 0);
        EXPECT_EQ (dst.copy (src, 0, 0, -1, 0, 1, 1), 0);
        EXPECT_EQ (dst.get2D (3, 3).i[0], 0u);
    }

    TEST (ImageOps, Channels)
    {
        Image rgba;
        rgba.create2D (2, 1, IMAGE_FORMAT_RGBA8);
        const unsigned char px[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
        std::memcpy (rgba.getData(), px, 8);
        Image r8;
        r8.create2D (2, 1, IMAGE_FORMAT_R8);
        ASSERT_EQ (r8.copy (rgba, 0, 3), 1);
        EXPECT_EQ (test::level0 (r8), (std::vector<unsigned char> { 4, 8 }));

        test::LogCapture log;
        Image wide;
        wide.create2D (2, 1, IMAGE_FORMAT_RGBA16);
        EXPECT_EQ (r8.copy (wide, 0, 0), 0);
        EXPECT_EQ (log.errors.back(), "Image::copy(): can't copy channel from RGBA16 to R8 image\n");
        EXPECT_EQ (r8.copy (rgba, 1, 0), 0);
        EXPECT_EQ (log.errors.back(), "Image::copy(): can't copy 1 channel in R8 image\n");
        // A source with fewer mipmap levels would be read past its end: refused.
        Image levels;
        levels.create2D (2, 1, IMAGE_FORMAT_R8, 2);
        EXPECT_EQ (levels.copy (rgba, 0, 0), 0);
        EXPECT_EQ (log.errors.back(), "Image::copy(): can't copy channel in different dimension images\n");

        Image rgb;
        rgb.create2D (1, 1, IMAGE_FORMAT_RGB8, 1);
        rgb.getData()[0] = 10;
        rgb.getData()[2] = 30;
        ASSERT_EQ (rgb.swap (0, 2), 1);
        EXPECT_EQ (test::level0 (rgb), (std::vector<unsigned char> { 30, 0, 10 }));
        EXPECT_EQ (rgb.swap (0, 3), 0);
        EXPECT_EQ (log.errors.back(), "Image::swap(): can't swap 0 and 3 channels in RGB8 image\n");

        Image ati2;
        ati2.create2D (4, 4, IMAGE_FORMAT_ATI2);
        ati2.getData()[0] = 1;
        ati2.getData()[8] = 2;
        ASSERT_EQ (ati2.swap (0, 1), 1);
        EXPECT_EQ (ati2.getData()[0], 2);
        EXPECT_EQ (ati2.getData()[8], 1);
        Image dxt;
        dxt.create2D (4, 4, IMAGE_FORMAT_DXT1);
        EXPECT_EQ (dxt.swap (0, 1), 0);
        EXPECT_EQ (log.errors.back(), "Image::swap(): can't swap DXT1 image\n");

        Image opaque;
        opaque.create2D (2, 2, IMAGE_FORMAT_RGBA8, 2);
        ASSERT_EQ (opaque.set (3, 255), 1);
        for (std::size_t i = 3; i < opaque.getSize(); i += 4)
            EXPECT_EQ (opaque.getData()[i], 255);
        Image half;
        half.create2D (1, 1, IMAGE_FORMAT_R16F);
        ASSERT_EQ (half.set (0, 0x3c00), 1);
        EXPECT_EQ (Image::halfToFloat ((std::uint16_t) (half.getData()[0] | half.getData()[1] << 8)), 1.0f);
        Image f;
        f.create2D (1, 1, IMAGE_FORMAT_R32F);
        ASSERT_EQ (f.set (0, 1), 1);
        std::uint32_t bits;
        std::memcpy (&bits, f.getData(), 4);
        EXPECT_EQ (bits, 1u);
        EXPECT_EQ (f.set (1, 0), 0);
        EXPECT_EQ (log.errors.back(), "Image::set(): can't set 1 channel in R32F image\n");
    }
}
