#pragma once

#include "score/views/painter/GraphicImage.h"
#include <juce_graphics/juce_graphics.h>

namespace pvl
{
    /** The image of GraphicResourceFactory::createImage: one juce::Image whose pixels are shared
        with every painter it hands out, so that drawing through them changes the image. */
    class GraphicImageImpl : public GraphicImage
    {
    public:
        /** A native image of the size, ARGB when transparent else RGB, cleared to the colour with
            its alpha replaced: 0 when transparent, 255 otherwise. */
        GraphicImageImpl (int width, int height, juce::Colour colour, bool transparent);

        void release() override                 {}
        bool isReleased() const override        { return false; }
        int getWidth() const override           { return image.isValid() ? image.getWidth() : 0; }
        int getHeight() const override          { return image.isValid() ? image.getHeight() : 0; }
        void refresh() override                 {}

        /** A painter that owns a new context drawing into this image. */
        std::shared_ptr<Painter> createPainter() override;

        /** The pixels (shared). */
        const juce::Image& getImage() const noexcept    { return image; }

    private:
        juce::Image image;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicImageImpl)
    };
}
