#pragma once

#include "commands/framework/EventBase.h"

namespace pvl
{
    /** A zoom request or report (event type 14): kind 1 asks for a zoom percent, kind 2 reports
        the zoom that took effect. */
    class ZoomEvent : public EventBase
    {
    public:
        ZoomEvent (int zoomKind, int zoomValue)
            : EventBase (zoomType), kind (zoomKind), value (zoomValue) {}

        int getKind() const noexcept                    { return kind; }
        int getValue() const noexcept                   { return value; }

    private:
        const int kind;
        const int value;
    };
}
