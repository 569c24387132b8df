#include "engine/image/Image.h"
#include "engine/image/ImageCodecs.h"

#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kvn
{
    namespace
    {
        struct Call
        {
            int kind, width, height, pixelStep, rowStep;
            int firstValue;
        };

        std::vector<Call> calls;

        template <int Kind>
        void recordEncode (unsigned char* block, const unsigned char* src, int pixelStep, int rowStep, int w, int h, const int* weights)
        {
            EXPECT_EQ (weights[0], 30);
            EXPECT_EQ (weights[3], 100);
            calls.push_back ({ Kind, w, h, pixelStep, rowStep, src[0] });
            std::memset (block, Kind + 1, 8);
        }

        template <int Kind>
        void recordDecode (unsigned char* dst, const unsigned char* block, int pixelStep, int rowStep, int w, int h)
        {
            calls.push_back ({ Kind, w, h, pixelStep, rowStep, block[0] });
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    dst[y * rowStep + x * pixelStep] = (unsigned char) (Kind + 10);
                    if (Kind == ImageCodecs::S3TC_COLOR)
                    {
                        dst[y * rowStep + x * pixelStep + 1] = block[1];
                        dst[y * rowStep + x * pixelStep + 3] = block[2];
                    }
                }
        }

        void pvrEncode (unsigned char* dst, const unsigned char*, int pw, int ph, int w, int h, const int*)
        {
            calls.push_back ({ 100, w, h, pw, ph, 0 });
            std::memset (dst, 0x55, (std::size_t) pw * (std::size_t) ph / 2);
        }

        /** Installs recording codecs for one test and removes them again. */
        struct RecordingCodecs
        {
            RecordingCodecs()
            {
                calls.clear();
                ImageCodecs::setEncoder (ImageCodecs::S3TC_COLOR, recordEncode<ImageCodecs::S3TC_COLOR>);
                ImageCodecs::setEncoder (ImageCodecs::BC4, recordEncode<ImageCodecs::BC4>);
                ImageCodecs::setEncoder (ImageCodecs::EXPLICIT_ALPHA, recordEncode<ImageCodecs::EXPLICIT_ALPHA>);
                ImageCodecs::setDecoder (ImageCodecs::S3TC_COLOR, recordDecode<ImageCodecs::S3TC_COLOR>);
                ImageCodecs::setDecoder (ImageCodecs::BC4, recordDecode<ImageCodecs::BC4>);
                ImageCodecs::setPvrtc (pvrEncode, nullptr);
            }

            ~RecordingCodecs()
            {
                for (int k = 0; k < ImageCodecs::NUM_KINDS; ++k)
                {
                    ImageCodecs::setEncoder ((ImageCodecs::Kind) k, nullptr);
                    ImageCodecs::setDecoder ((ImageCodecs::Kind) k, nullptr);
                }
                ImageCodecs::setPvrtc (nullptr, nullptr);
            }
        };
    }

    TEST (ImageBlocks, CompressChoosesTargetsAndRefuses)
    {
        test::LogCapture log;
        Image rgb;
        rgb.create2D (8, 8, IMAGE_FORMAT_RGB8);
        EXPECT_EQ (rgb.compress (IMAGE_FORMAT_DXT1), 0);
        EXPECT_EQ (log.errors.back(), "Image::compress(): can't compress DXT1 image\n");
        EXPECT_EQ (rgb.getFormat(), IMAGE_FORMAT_RGB8);

        RecordingCodecs codecs;
        struct Case { int format, requested, expected; };
        const Case cases[] = {
            { IMAGE_FORMAT_RGB8, IMAGE_FORMAT_DXT5, IMAGE_FORMAT_DXT1 },
            { IMAGE_FORMAT_RGBA8, IMAGE_FORMAT_ATI1, IMAGE_FORMAT_DXT5 },
            { IMAGE_FORMAT_RGBA8, IMAGE_FORMAT_DXT3, IMAGE_FORMAT_DXT3 },
            { IMAGE_FORMAT_R8, IMAGE_FORMAT_DXT1, IMAGE_FORMAT_ATI1 },
            { IMAGE_FORMAT_RG8, -1, IMAGE_FORMAT_ATI2 },
        };
        for (const auto& c : cases)
        {
            Image image;
            image.create2D (8, 8, c.format);
            ASSERT_EQ (image.compress (c.requested), 1) << image.getFormatName();
            EXPECT_EQ (image.getFormat(), c.expected);
        }

        Image odd;
        odd.create2D (6, 8, IMAGE_FORMAT_RGB8);
        EXPECT_EQ (odd.compress(), 0);
        EXPECT_EQ (log.errors.back(), "Image::compress(): can't compress 6x8 image\n");

        Image wide;
        wide.create2D (64, 32, IMAGE_FORMAT_RGBA8);
        EXPECT_EQ (wide.compress (IMAGE_FORMAT_PVR4), 0);
        EXPECT_EQ (log.errors.back(), "Image::compress(): can't compress 64x32 PVR4 image\n");

        Image deep;
        deep.create2D (8, 8, IMAGE_FORMAT_RGBA16);
        EXPECT_EQ (deep.compress(), 0);
        EXPECT_EQ (log.errors.back(), "Image::compress(): can't compress RGBA16 image\n");

        Image plain;
        plain.create2D (8, 8, IMAGE_FORMAT_RGBA8);
        EXPECT_EQ (plain.decompress(), 0);
        EXPECT_EQ (log.errors.back(), "Image::decompress(): can't decompress RGBA8 image\n");
    }

    TEST (ImageBlocks, CompressWalksLevelsLayersAndPartialBlocks)
    {
        RecordingCodecs codecs;
        Image image;
        image.create2DArray (4, 4, 2, IMAGE_FORMAT_RGBA8, 3);
        image.getPixels (1, 2)[3] = 99;   // alpha of the 1x1 level of layer 1
        ASSERT_EQ (image.compress(), 1);
        ASSERT_EQ (image.getFormat(), IMAGE_FORMAT_DXT5);
        EXPECT_EQ (image.getSize(), 2u * 3 * 16);

        // Per layer and level: the alpha half (channel 3), then the colour half.
        ASSERT_EQ (calls.size(), 12u);
        const int sizes[3] = { 4, 2, 1 };
        for (int i = 0; i < 12; i += 2)
        {
            const int level = (i / 2) % 3;
            EXPECT_EQ (calls[(std::size_t) i].kind, ImageCodecs::BC4);
            EXPECT_EQ (calls[(std::size_t) i + 1].kind, ImageCodecs::S3TC_COLOR);
            EXPECT_EQ (calls[(std::size_t) i].width, sizes[level]);
            EXPECT_EQ (calls[(std::size_t) i].height, sizes[level]);
            EXPECT_EQ (calls[(std::size_t) i].pixelStep, 4);
            EXPECT_EQ (calls[(std::size_t) i].rowStep, sizes[level] * 4);
        }
        EXPECT_EQ (calls[10].firstValue, 99);
        EXPECT_EQ (image.getData()[0], ImageCodecs::BC4 + 1);
        EXPECT_EQ (image.getData()[8], ImageCodecs::S3TC_COLOR + 1);

        calls.clear();
        Image pvr;
        pvr.create2D (4, 4, IMAGE_FORMAT_RGBA8, 3);
        ASSERT_EQ (pvr.compress (IMAGE_FORMAT_PVR4), 1);
        ASSERT_EQ (calls.size(), 3u);
        for (const Call& c : calls)
        {
            EXPECT_EQ (c.pixelStep, 8);   // padded to at least 8
            EXPECT_EQ (c.rowStep, 8);
        }
        EXPECT_EQ (calls[2].width, 1);
        EXPECT_EQ (pvr.getSize(), 3u * 32);
        EXPECT_EQ (pvr.getData()[pvr.getSize() - 1], 0x55);
    }

    TEST (ImageBlocks, DecompressOpaqueDXT1GivesRGB8)
    {
        RecordingCodecs codecs;
        Image opaque;
        opaque.create2D (8, 4, IMAGE_FORMAT_DXT1);
        for (int b = 0; b < 2; ++b)
        {
            opaque.getData()[b * 8 + 1] = 40;
            opaque.getData()[b * 8 + 2] = 255;
        }
        Image translucent = opaque;
        translucent.getData()[10] = 0;

        ASSERT_EQ (opaque.decompress(), 1);
        EXPECT_EQ (opaque.getFormat(), IMAGE_FORMAT_RGB8);
        EXPECT_EQ (opaque.get2D (7, 3).i[1], 40u);
        ASSERT_EQ (translucent.decompress(), 1);
        EXPECT_EQ (translucent.getFormat(), IMAGE_FORMAT_RGBA8);
        EXPECT_EQ (translucent.get2D (5, 0).i[3], 0u);

        // DXT3 alpha comes from the explicit 4-bit fields, written after the colour half.
        Image dxt3;
        dxt3.create2D (4, 4, IMAGE_FORMAT_DXT3);
        dxt3.getData()[0] = 0x21;        // texels (0,0) and (1,0): 1 and 2
        dxt3.getData()[10] = 255;
        ASSERT_EQ (dxt3.decompress(), 1);
        EXPECT_EQ (dxt3.get2D (0, 0).i[3], 17u);
        EXPECT_EQ (dxt3.get2D (1, 0).i[3], 34u);
        EXPECT_EQ (dxt3.get2D (2, 0).i[3], 0u);
    }

    TEST (ImageBlocks, Transcoders)
    {
        Image ati1;
        ati1.create2D (4, 4, IMAGE_FORMAT_ATI1);
        unsigned char* b = ati1.getData();
        b[0] = 200;
        b[1] = 100;
        // Texels 0..7 take the indices 0..7, the rest 0.
        std::uint64_t indices = 0;
        for (int k = 0; k < 8; ++k)
            indices |= (std::uint64_t) k << (3 * k);
        for (int i = 0; i < 6; ++i)
            b[2 + i] = (unsigned char) (indices >> (8 * i));

        Image dxt1 = ati1;
        ASSERT_EQ (dxt1.convertToFormat (IMAGE_FORMAT_DXT1), 1);
        const unsigned char* d = dxt1.getData();
        EXPECT_EQ (d[0] | d[1] << 8, 49 << 5);
        EXPECT_EQ (d[2] | d[3] << 8, 25 << 5);
        const std::uint32_t colourIndices = (std::uint32_t) d[4] | (std::uint32_t) d[5] << 8 | (std::uint32_t) d[6] << 16 | (std::uint32_t) d[7] << 24;
        const unsigned expected[8] = { 0, 1, 2, 2, 2, 3, 3, 3 };
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ ((colourIndices >> (2 * k)) & 3, expected[k]) << k;

        Image zero;
        zero.create2D (4, 4, IMAGE_FORMAT_ATI1);
        ASSERT_EQ (zero.convertToFormat (IMAGE_FORMAT_DXT1), 1);
        EXPECT_EQ (zero.getData()[0], 1);
        EXPECT_EQ (zero.getData()[2], 0);

        // Back to a single channel: four-colour mode maps 0, 1, 2, 3 to 0, 1, 3, 6.
        ASSERT_EQ (dxt1.convertToFormat (IMAGE_FORMAT_ATI1), 1);
        EXPECT_EQ (dxt1.getData()[0], 49 * 255 / 63);
        EXPECT_EQ (dxt1.getData()[1], 25 * 255 / 63);

        Image ati2;
        ati2.create2D (8, 4, IMAGE_FORMAT_ATI2);
        for (std::size_t i = 0; i < ati2.getSize(); ++i)
            ati2.getData()[i] = (unsigned char) (i * 37 + 11);
        Image roundTrip = ati2;
        ASSERT_EQ (roundTrip.convertToFormat (IMAGE_FORMAT_DXT5), 1);
        ASSERT_EQ (roundTrip.convertToFormat (IMAGE_FORMAT_ATI2), 1);
        for (std::size_t block = 0; block < 2; ++block)
            EXPECT_EQ (0, std::memcmp (roundTrip.getData() + block * 16, ati2.getData() + block * 16, 8));

        Image atc = ati1;
        ASSERT_EQ (atc.convertToFormat (IMAGE_FORMAT_ATC1), 1);
        EXPECT_EQ (atc.getData()[0] | atc.getData()[1] << 8, (int) (200 * 31.0f / 255.0f + 0.5f) << 5);
        EXPECT_EQ (atc.getData()[2] | atc.getData()[3] << 8, (int) (100 * 63.0f / 255.0f + 0.5f) << 5);
        ASSERT_EQ (atc.convertToFormat (IMAGE_FORMAT_ATI1), 1);
        EXPECT_EQ (atc.getData()[0], 24 * 255 / 31);
    }
}
