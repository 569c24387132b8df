#pragma once

#include "commands/framework/EventBase.h"

namespace pvl
{
    /** Asks the views to redraw (event type 1); the kinds are defined by their senders. */
    class RedrawEvent : public EventBase
    {
    public:
        explicit RedrawEvent (int redrawKind, juce::int64 redrawValue = 0)
            : EventBase (redrawType), kind (redrawKind), value (redrawValue) {}

        int getKind() const noexcept                    { return kind; }
        juce::int64 getValue() const noexcept           { return value; }

    private:
        const int kind;
        const juce::int64 value;
    };
}
