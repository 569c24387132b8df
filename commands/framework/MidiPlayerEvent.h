#pragma once

#include "commands/framework/EventBase.h"

namespace pvl
{
    /** A state change of the document's MIDI player (event type 3): 1 playback started,
        2 playback stopped; kinds 3 to 5 are the player's own. */
    class MidiPlayerEvent : public EventBase
    {
    public:
        explicit MidiPlayerEvent (int playerKind)
            : EventBase (midiPlayerType), kind (playerKind) {}

        int getKind() const noexcept                    { return kind; }

    private:
        const int kind;
    };
}
