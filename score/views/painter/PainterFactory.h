#pragma once

#include <memory>

namespace pvl
{
    class Painter;

    /** Something a painter can draw into. */
    class PainterFactory
    {
    public:
        virtual ~PainterFactory() = default;

        /** A new painter that draws into this object. */
        virtual std::shared_ptr<Painter> createPainter() = 0;
    };
}
