#include "score/model/KvnImage.h"

namespace kvn
{
    int Image::copyFromJuceImage (const juce::Image& source)
    {
        if (! source.isValid() || source.getWidth() <= 0 || source.getHeight() <= 0)
            return 0;

        const auto w = source.getWidth();
        const auto h = source.getHeight();
        std::vector<juce::uint8> copy ((size_t) w * (size_t) h * 4);
        const juce::Image::BitmapData data (source, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const auto colour = data.getPixelColour (x, y);
                auto* p = copy.data() + ((size_t) y * (size_t) w + (size_t) x) * 4;
                p[0] = colour.getRed();
                p[1] = colour.getGreen();
                p[2] = colour.getBlue();
                p[3] = colour.getAlpha();
            }
        }

        pixels = std::move (copy);
        width = w;
        height = h;
        format = formatRGBA8;
        return 1;
    }

    std::array<juce::uint8, 4> Image::getPixel (int x, int y) const noexcept
    {
        if (! juce::isPositiveAndBelow (x, width) || ! juce::isPositiveAndBelow (y, height))
            return {};

        const auto* p = pixels.data() + ((size_t) y * (size_t) width + (size_t) x) * 4;
        return { p[0], p[1], p[2], p[3] };
    }
}
