#pragma once

#include <juce_graphics/juce_graphics.h>
#include <memory>

namespace pvl
{
    class GraphicImage;

    /** Makes the off-screen images of the score side (measure image caches). */
    class GraphicResourceFactory
    {
    public:
        virtual ~GraphicResourceFactory() = default;

        /** A new image of the size, cleared to the colour: fully transparent (ARGB) when
            transparent is set, else opaque (RGB). */
        virtual std::shared_ptr<GraphicImage> createImage (int width, int height, juce::Colour colour,
                                                           bool transparent) = 0;
    };
}
