#pragma once

#include "commands/framework/EventBase.h"

namespace pvl
{
    /** The scale shown on the panels changed (event type 10). */
    class ScaleEvent : public EventBase
    {
    public:
        ScaleEvent() : EventBase (scaleType) {}
    };
}
