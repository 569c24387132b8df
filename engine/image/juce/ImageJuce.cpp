#include "engine/image/Image.h"

#include <juce_graphics/juce_graphics.h>

namespace kvn
{
    int Image::loadJuceImage (juce::ImagePixelData* pixels)
    {
        if (pixels == nullptr || pixels->width < 1 || pixels->height < 1)
            return 0;

        create2D (pixels->width, pixels->height, IMAGE_FORMAT_RGBA8, 1, 0, 1);
        const juce::Image bitmap (pixels);
        const juce::Image::BitmapData bits (bitmap, juce::Image::BitmapData::readOnly);
        for (int x = 0; x < pixels->width; ++x)
        {
            for (int y = 0; y < pixels->height; ++y)
            {
                const juce::Colour colour = bits.getPixelColour (x, y);
                Pixel p;
                p.i[0] = colour.getRed();
                p.i[1] = colour.getGreen();
                p.i[2] = colour.getBlue();
                p.i[3] = colour.getAlpha();
                set (x, y, 0, p);
            }
        }
        return 1;
    }
}
