#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>
#include <vector>

namespace kvn
{
    /** An image of the 3D engine, as far as the timeline's textures fill it: a 2D image of 8-bit
        RGBA pixels copied from a JUCE image.

        A stand-in for the engine's own image class, which the engine's images subsystem
        replaces; the copy from a JUCE image then moves to the 3D view, the one place where the
        score side and the engine meet.
    */
    class Image
    {
    public:
        /** Pixel formats. */
        enum Format
        {
            formatNone = 0,
            formatRGBA8 = 1
        };

        Image() = default;

        /** When the JUCE image exists and has a positive size, makes this a 2D RGBA8 image of the
            same size holding a copy of its pixels and answers 1; else answers 0 and leaves this
            image unchanged. */
        int copyFromJuceImage (const juce::Image& source);

        int getWidth() const noexcept                   { return width; }
        int getHeight() const noexcept                  { return height; }
        Format getFormat() const noexcept               { return format; }

        /** The pixel at x, y as red, green, blue and alpha bytes (all 0 outside the image). */
        std::array<juce::uint8, 4> getPixel (int x, int y) const noexcept;

    private:
        int width = 0, height = 0;
        Format format = formatNone;
        std::vector<juce::uint8> pixels;
    };
}
