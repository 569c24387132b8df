#pragma once

#include "commands/framework/EventBase.h"

namespace pvl
{
    /** A transport change (event type 13): either a kind with a value, or a kind with the play
        state (position, measure, offset, time signature and tempo). */
    class TransportEvent : public EventBase
    {
    public:
        /** The play state fields of a state event. */
        struct State
        {
            juce::int64 position = 0;
            int measureNumber = 0;
            juce::int64 offset = 0;
            int numerator = 0;
            int denominator = 0;
            int tempo = 0;
        };

        /** An event carrying a kind and a value, the state fields zero. */
        TransportEvent (int transportKind, int transportValue)
            : EventBase (transportType), kind (transportKind), value (transportValue) {}

        /** An event carrying a kind and the play state, value 0. */
        TransportEvent (int transportKind, const State& playState)
            : EventBase (transportType), kind (transportKind), state (playState) {}

        int getKind() const noexcept                    { return kind; }
        const State& getState() const noexcept          { return state; }
        int getValue() const noexcept                   { return value; }

    private:
        const int kind;
        const State state;
        const int value = 0;
    };
}
