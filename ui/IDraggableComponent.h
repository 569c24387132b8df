#pragma once

namespace cmn
{
    /** A marker: a component that implements it keeps receiving mouse input while a full-client
        dialog or a call-out dialog is modal. */
    class IDraggableComponent
    {
    public:
        virtual ~IDraggableComponent() = default;
    };
}
