#include "score/views/painter/GraphicResourceFactoryImpl.h"
#include "score/views/painter/GraphicImageImpl.h"

namespace pvl
{
    std::shared_ptr<GraphicImage> GraphicResourceFactoryImpl::createImage (int width, int height, juce::Colour colour,
                                                                           bool transparent)
    {
        return std::make_shared<GraphicImageImpl> (width, height, colour, transparent);
    }
}
