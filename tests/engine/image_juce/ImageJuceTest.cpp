#include "engine/image/Image.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace kvn
{
    TEST (ImageJuce, TranslucentBitmapGivesJuceColours)
    {
        juce::Image bitmap (juce::Image::ARGB, 5, 3, true);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                bitmap.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 50), (juce::uint8) (y * 100), 200, (juce::uint8) (40 + x * 40 + y * 10)));

        Image image;
        ASSERT_EQ (image.loadJuceImage (bitmap.getPixelData()), 1);
        EXPECT_EQ (image.getFormat(), IMAGE_FORMAT_RGBA8);
        EXPECT_EQ (image.getWidth(), 5);
        EXPECT_EQ (image.getHeight(), 3);
        for (int y = 0; y < 3; ++y)
        {
            for (int x = 0; x < 5; ++x)
            {
                const juce::Colour c = bitmap.getPixelAt (x, y);
                const Image::Pixel p = image.get2D (x, y);
                EXPECT_EQ (p.i[0], c.getRed());
                EXPECT_EQ (p.i[1], c.getGreen());
                EXPECT_EQ (p.i[2], c.getBlue());
                EXPECT_EQ (p.i[3], c.getAlpha());
            }
        }

        EXPECT_EQ (image.loadJuceImage (nullptr), 0);
    }
}
