#include "engine/image/Image.h"

#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace kvn
{
    TEST (ImageModel, EmptyImageDescribesOneRGBA8Pixel)
    {
        Image image;
        EXPECT_EQ (image.isLoaded(), 0);
        EXPECT_STREQ (image.getTypeName(), "2D");
        EXPECT_STREQ (image.getFormatName(), "RGBA8");
        EXPECT_EQ (image.getWidth(), 1);
        EXPECT_EQ (image.getNumMipmaps(), 1);
        EXPECT_EQ (image.getNumLayers(), 1);
        EXPECT_EQ (image.getSize(), 4u);
        EXPECT_STREQ (Image::getFormatName (33), "PVR4");
        EXPECT_STREQ (Image::getTypeName (3), "2D_Array");
    }

    TEST (ImageModel, LevelSizes)
    {
        struct Case
        {
            int type, width, height, depth, format, mipmaps;
            std::vector<std::size_t> levels;
            std::size_t total;
        };
        const Case cases[] = {
            { IMAGE_2D, 4, 4, 1, IMAGE_FORMAT_DXT1, 3, { 8, 8, 8 }, 24 },
            { IMAGE_2D, 10, 6, 1, IMAGE_FORMAT_DXT5, 1, { 96 }, 96 },
            { IMAGE_2D, 8, 8, 1, IMAGE_FORMAT_PVR4, 4, { 32, 32, 32, 32 }, 128 },
            { IMAGE_CUBE, 16, 16, 1, IMAGE_FORMAT_RGBA8, 5, { 1024, 256, 64, 16, 4 }, 8184 },
            { IMAGE_3D, 8, 8, 4, IMAGE_FORMAT_R8, 4, { 256, 32, 4, 1 }, 293 },
            { IMAGE_2D_ARRAY, 5, 3, 1, IMAGE_FORMAT_RGB16F, 3, { 90, 12, 6 }, 3 * 108 },
        };
        for (const auto& c : cases)
        {
            Image image;
            if (c.type == IMAGE_2D)
                image.create2D (c.width, c.height, c.format, c.mipmaps);
            else if (c.type == IMAGE_3D)
                image.create3D (c.width, c.height, c.depth, c.format, c.mipmaps);
            else if (c.type == IMAGE_CUBE)
                image.createCube (c.width, c.height, c.format, c.mipmaps);
            else
                image.create2DArray (c.width, c.height, 3, c.format, c.mipmaps);
            std::size_t offset = 0;
            for (std::size_t l = 0; l < c.levels.size(); ++l)
            {
                EXPECT_EQ (image.getMipmapSize ((int) l), c.levels[l]) << image.getFormatName() << " level " << l;
                EXPECT_EQ (image.getOffset ((int) l), offset);
                offset += c.levels[l];
            }
            EXPECT_EQ (image.getSize(), c.total) << image.getFormatName();
            for (std::size_t i = 0; i < image.getSize(); ++i)
                ASSERT_EQ (image.getData()[i], 0);
        }

        Image pvr;
        pvr.create2D (8, 8, IMAGE_FORMAT_PVR4, 4);
        EXPECT_EQ (pvr.getPitch (2), 8u);
        Image odd;
        odd.create2D (5, 1, IMAGE_FORMAT_R8, 1, 1, 0);
        EXPECT_EQ (odd.isLoaded(), 0);
        EXPECT_EQ (odd.getWidth (0), 5);
        EXPECT_EQ (odd.getWidth (1), 2);
        EXPECT_EQ (odd.getWidth (2), 1);
        EXPECT_EQ (odd.getWidth (3), 1);

        Image cube;
        cube.createCube (16, 16, IMAGE_FORMAT_RGBA8, 5);
        EXPECT_EQ (cube.getPixels (2, 1) - cube.getData(), 2 * 1364 + 1024);
    }

    TEST (ImageModel, CopyAndAssignment)
    {
        Image unloaded;
        unloaded.create3D (4, 4, 2, IMAGE_FORMAT_RG16, 2, 1, 0);
        Image copy (unloaded);
        EXPECT_EQ (copy.isLoaded(), 0);
        EXPECT_EQ (copy.getDepth(), 2);
        EXPECT_EQ (copy.getFormat(), IMAGE_FORMAT_RG16);

        Image a, b;
        a.create2D (3, 2, IMAGE_FORMAT_RGB8);
        a.getData()[5] = 77;
        b.create2D (3, 2, IMAGE_FORMAT_RGB8);
        unsigned char* before = b.getData();
        b = a;
        EXPECT_EQ (b.getData(), before);
        EXPECT_EQ (b.getData()[5], 77);

        Image c;
        c = a;
        EXPECT_NE (c.getData(), a.getData());
        EXPECT_EQ (c.getData()[5], 77);
        c = c;
        EXPECT_EQ (c.getData()[5], 77);
    }
}
