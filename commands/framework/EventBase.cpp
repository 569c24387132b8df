#include "commands/framework/EventBase.h"

namespace pvl
{
    EventBase::EventBase (int eventType, int eventFlags)
        : type (eventType), flags (eventFlags)
    {
    }

    EventBase::~EventBase() = default;
}
