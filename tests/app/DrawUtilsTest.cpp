#include <gtest/gtest.h>

#include "app/DrawUtils.h"
#include "platform/Clock.h"

#include <zlib.h>

namespace
{
    using cmn::DrawUtils;

    juce::MemoryBlock makePng (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), juce::Colours::orange);

        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock makeChunk (const char* type, const juce::String& keyword, const juce::String& text)
    {
        juce::MemoryOutputStream data;
        data.write (keyword.toRawUTF8(), keyword.getNumBytesAsUTF8());
        data.writeByte (0);
        data.write (text.toRawUTF8(), text.getNumBytesAsUTF8());

        juce::MemoryOutputStream chunk;
        chunk.writeIntBigEndian ((int) data.getDataSize());
        chunk.write (type, 4);
        chunk.write (data.getData(), data.getDataSize());

        auto crc = crc32 (0, reinterpret_cast<const Bytef*> (type), 4);
        crc = crc32 (crc, static_cast<const Bytef*> (data.getData()), (uInt) data.getDataSize());
        chunk.writeIntBigEndian ((int) crc);
        return chunk.getMemoryBlock();
    }

    // Inserts text chunks right after the header chunk (before the image data) or before the
    // closing chunk (after it).
    juce::MemoryBlock withTextChunks (juce::MemoryBlock png, const juce::StringArray& keywords, bool beforeImageData)
    {
        constexpr size_t headerEnd = 8 + 25, closingChunkSize = 12;
        const auto position = beforeImageData ? headerEnd : png.getSize() - closingChunkSize;

        for (int i = keywords.size(); --i >= 0;)
        {
            const auto chunk = makeChunk ("tEXt", keywords[i], "strip");
            png.insert (chunk.getData(), chunk.getSize(), position);
        }

        return png;
    }

    //==============================================================================
    TEST (ResourceImageCache, HoldersOfOneIdShareOneImageUntilTheLastGoes)
    {
        const auto png = makePng (8, 4);
        constexpr int id = 9001;

        auto first = std::make_unique<DrawUtils::ResourceImage> (id, png.getData(), png.getSize());
        ASSERT_NE (first->getImage(), nullptr);
        EXPECT_EQ (first->getFrameWidth(), 8);
        EXPECT_EQ (first->getFrameHeight(), 4);

        // A later holder needs no data: the cache has the image.
        auto second = std::make_unique<DrawUtils::ResourceImage> (id, nullptr, 0);
        EXPECT_EQ (second->getImage(), first->getImage());
        EXPECT_EQ (DrawUtils::getImageUsageCount (id), 2);

        first.reset();
        EXPECT_TRUE (DrawUtils::isImageCached (id));
        EXPECT_EQ (DrawUtils::getCachedImage (*second).getWidth(), 8);

        second.reset();
        EXPECT_FALSE (DrawUtils::isImageCached (id));
        EXPECT_EQ (DrawUtils::getImageUsageCount (id), 0);
    }

    TEST (ResourceImageCache, DataThatDoesNotDecodeGivesNoImageButCountsItsHolder)
    {
        const char junk[] = "not an image at all";
        constexpr int id = 9002;

        {
            const DrawUtils::ResourceImage holder (id, junk, sizeof (junk));
            EXPECT_EQ (holder.getImage(), nullptr);
            EXPECT_FALSE (DrawUtils::getCachedImage (holder).isValid());
            EXPECT_FALSE (DrawUtils::isImageCached (id));
            EXPECT_EQ (DrawUtils::getImageUsageCount (id), 1);
        }

        EXPECT_EQ (DrawUtils::getImageUsageCount (id), 0);
    }

    TEST (ResourceImageCache, TheFrameSizeOfAStripComesFromTextChunksBeforeTheImageData)
    {
        const auto png = makePng (40, 10);

        {
            const auto strip = withTextChunks (png, { "frame_w=10", "frame_h=5" }, true);
            const DrawUtils::ResourceImage holder (9003, strip.getData(), strip.getSize());
            ASSERT_NE (holder.getImage(), nullptr);
            EXPECT_EQ (holder.getFrameWidth(), 10);
            EXPECT_EQ (holder.getFrameHeight(), 5);
        }

        {
            const auto late = withTextChunks (png, { "frame_w=10", "frame_h=5" }, false);
            const DrawUtils::ResourceImage holder (9004, late.getData(), late.getSize());
            EXPECT_EQ (holder.getFrameWidth(), 40);
            EXPECT_EQ (holder.getFrameHeight(), 10);
        }

        struct Case
        {
            const char* keyword;
            int width, height;
        };

        for (const auto& c : { Case { "frame_w -3", -3, -1 }, Case { "frame_w", 0, -1 }, Case { "frame_h:12", -1, 12 },
                               Case { "author", -1, -1 } })
        {
            const auto data = withTextChunks (png, { c.keyword }, true);
            int w = -1, h = -1;
            DrawUtils::readFrameSizes (data.getData(), data.getSize(), w, h);
            EXPECT_EQ (w, c.width) << c.keyword;
            EXPECT_EQ (h, c.height) << c.keyword;
        }
    }

    TEST (ResourceImageCache, DamagedChunksAreNeverReadPastTheirData)
    {
        auto data = withTextChunks (makePng (4, 4), { "frame_w=2", "frame_h=2" }, true);

        // A text chunk whose length runs past the end ends the reading.
        for (size_t cut = 8; cut < data.getSize(); cut += 3)
        {
            juce::MemoryBlock truncated (data.getData(), cut);
            int w = -1, h = -1;
            DrawUtils::readFrameSizes (truncated.getData(), truncated.getSize(), w, h);
            EXPECT_TRUE (w == -1 || w == 2);
            EXPECT_TRUE (h == -1 || h == 2);
        }

        auto* bytes = static_cast<juce::uint8*> (data.getData());
        bytes[33] = bytes[34] = bytes[35] = bytes[36] = 0xff;
        int w = -1, h = -1;
        DrawUtils::readFrameSizes (data.getData(), data.getSize(), w, h);
        EXPECT_EQ (w, -1);

        const char notPng[] = "\x89PNX....";
        DrawUtils::readFrameSizes (notPng, sizeof (notPng), w, h);
        EXPECT_EQ (w, -1);
    }

    //==============================================================================
    TEST (DrawFitted, APictureKeepsItsProportionsCentredInTheTarget)
    {
        struct Case
        {
            juce::Rectangle<float> target;
            float width, height;
            juce::Rectangle<int> expected;
        };

        const Case cases[] = {
            { { 0, 0, 200, 200 }, 100, 50, { 0, 50, 200, 100 } },
            { { 10, 20, 100, 300 }, 100, 50, { 10, 145, 100, 50 } },
            { { 0, 0, 300, 100 }, 50, 100, { 125, 0, 50, 100 } },
            { { 0, 0, 0, 100 }, 50, 100, {} },
        };

        for (const auto& c : cases)
            EXPECT_EQ (DrawUtils::getFittedBounds (c.target, c.width, c.height), c.expected) << c.target.toString();
    }

    TEST (DrawFitted, TheSourceIsTheWholeImageOrClippedToIt)
    {
        juce::Image image (juce::Image::ARGB, 100, 50, true);
        juce::Image canvas (juce::Image::ARGB, 300, 300, true);
        juce::Graphics g (canvas);

        juce::Rectangle<int> source (0, 0, 0, 10);
        EXPECT_EQ (DrawUtils::fitImageBounds (g, image, { 0, 0, 200, 200 }, source), juce::Rectangle<int> (0, 50, 200, 100));
        EXPECT_EQ (source, image.getBounds());

        source = { -10, -5, 500, 500 };
        DrawUtils::fitImageBounds (g, image, { 0, 0, 200, 200 }, source);
        EXPECT_EQ (source, juce::Rectangle<int> (0, 0, 100, 50));

        source = { 50, 0, 25, 50 };
        EXPECT_EQ (DrawUtils::fitImageBounds (g, image, { 0, 0, 100, 100 }, source), juce::Rectangle<int> (25, 0, 50, 100));

        EXPECT_TRUE (DrawUtils::fitImageBounds (g, {}, { 0, 0, 100, 100 }, source).isEmpty());
        EXPECT_TRUE (DrawUtils::fitImageBounds (g, image, { 0, 0, 100, 0 }, source).isEmpty());
    }

    //==============================================================================
    TEST (WaitSpinner, TheArcGrowsAndShrinksAsItTurns)
    {
        struct Case
        {
            juce::int64 time;
            float start, end;
        };

        const Case cases[] = {
            { 0, 0.0f, 135.0f },         // short arcs are drawn at the shortest length
            { 1000, 100.0f, 235.0f },
            { 1300, 130.0f, 292.5f },    // growing: 152.5 + (4 × 130/360 − 1) × 315
            { 2000, 235.0f, 537.5f },    // shrinking from the start
            { 3599, 672.25f, 807.25f },  // shrunk below the shortest length again
            { 3600, 0.0f, 135.0f },
        };

        for (const auto& c : cases)
        {
            const auto frame = DrawUtils::getWaitSpinnerFrame (c.time);
            EXPECT_NEAR (frame.startDegrees, c.start, 1.0e-3f) << c.time;
            EXPECT_NEAR (frame.endDegrees, c.end, 1.0e-3f) << c.time;
        }

        EXPECT_NEAR (DrawUtils::getWaitSpinnerFrame (1800).rotationRadians, 0.5f * 2.25f * juce::MathConstants<float>::pi, 1.0e-5f);
    }

    TEST (WaitSpinner, TheCircleIsCentredWithASmallInset)
    {
        EXPECT_EQ (DrawUtils::getWaitSpinnerCircle ({ 10, 20, 100, 60 }), juce::Rectangle<int> (32, 22, 56, 56));
        EXPECT_EQ (DrawUtils::getWaitSpinnerCircle ({ 0, 0, 4, 30 }).getWidth(), 0);
        EXPECT_EQ (DrawUtils::getWaitSpinnerCircle ({ 0, 0, 3, 3 }).getWidth(), 0);
    }

    TEST (WaitSpinner, DrawsTheRingOnlyWithAVisibleBackground)
    {
        plat::ManualClock clock (1000);
        const plat::ScopedClock scoped (clock);

        const auto countPixels = [] (const juce::Image& image, juce::Colour colour)
        {
            int count = 0;

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getARGB() == colour.getARGB())
                        ++count;

            return count;
        };

        for (const auto background : { juce::Colours::transparentBlack, juce::Colour (0xff0000ff) })
        {
            juce::Image image (juce::Image::ARGB, 48, 48, true);
            {
                juce::Graphics g (image);
                DrawUtils::drawWaitSpinner (g, image.getBounds(), background, juce::Colour (0xff06b025));
            }

            EXPECT_GT (countPixels (image, juce::Colour (0xff06b025)), 20);
            EXPECT_EQ (countPixels (image, juce::Colour (0xff0000ff)) > 20, ! background.isTransparent());
        }
    }
}
