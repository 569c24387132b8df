#pragma once

namespace pvl
{
    /** Something that holds drawing state (a graphics context) and can give it up early.

        A holder of a painter (a measure image cache) asks isReleased() and, when false, calls
        release() before dropping it; after release() only isReleased() and destruction remain.
    */
    class GraphicResource
    {
    public:
        virtual ~GraphicResource() = default;

        /** Gives up the drawing state. */
        virtual void release() = 0;

        /** True once the drawing state has been given up. */
        virtual bool isReleased() const = 0;
    };
}
