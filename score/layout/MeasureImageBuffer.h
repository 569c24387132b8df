#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class GraphicImage;
    class Painter;

    /** The cached picture of one measure: the image and a painter drawing into it. */
    struct MeasureImageBuffer
    {
        std::shared_ptr<GraphicImage> image;
        std::shared_ptr<Painter> painter;
        int width = 0;
        int height = 0;

        /** Releases the painter and drops the image. */
        void release();
    };
}
