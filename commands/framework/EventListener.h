#pragma once

namespace pvl
{
    class EventBase;

    /** Receives the events of the types it registered for on an event bus.

        Registration is explicit and symmetrical: a listener removes itself from every bus and
        type it joined in its own destructor; this base unregisters nothing.
    */
    class EventListener
    {
    public:
        virtual ~EventListener() = default;

        /** Called with an event of a registered type; the event is valid for the call only. */
        virtual void onEvent (EventBase& event) = 0;
    };
}
