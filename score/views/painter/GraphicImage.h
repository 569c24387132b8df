#pragma once

#include "score/views/painter/GraphicResource.h"
#include "score/views/painter/PainterFactory.h"

namespace pvl
{
    /** An off-screen image of the score side that hands out painters drawing into itself. */
    class GraphicImage : public GraphicResource,
                         public PainterFactory
    {
    public:
        /** The width in pixels (0 for a null image). */
        virtual int getWidth() const = 0;

        /** The height in pixels (0 for a null image). */
        virtual int getHeight() const = 0;

        /** Brings the image up to date with its source; images made here have none. */
        virtual void refresh() = 0;
    };
}
