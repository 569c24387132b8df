#pragma once

#include "score/views/painter/GraphicResourceFactory.h"

namespace pvl
{
    /** The image factory of the views that draw without a painter at hand (the tablature view,
        the printout); every painter makes images the same way. */
    class GraphicResourceFactoryImpl : public GraphicResourceFactory
    {
    public:
        GraphicResourceFactoryImpl() = default;

        std::shared_ptr<GraphicImage> createImage (int width, int height, juce::Colour colour,
                                                   bool transparent) override;
    };
}
