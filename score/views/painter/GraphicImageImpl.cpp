#include "score/views/painter/GraphicImageImpl.h"
#include "score/views/painter/GraphicsPainter.h"

namespace pvl
{
    GraphicImageImpl::GraphicImageImpl (int width, int height, juce::Colour colour, bool transparent)
    {
        if (width <= 0 || height <= 0)
            return;

        image = juce::Image (transparent ? juce::Image::ARGB : juce::Image::RGB, width, height, false,
                             juce::NativeImageType());
        image.clear ({ 0, 0, width, height }, colour.withAlpha ((juce::uint8) (transparent ? 0 : 255)));
    }

    std::shared_ptr<Painter> GraphicImageImpl::createPainter()
    {
        return std::make_shared<GraphicsPainter> (image);
    }
}
