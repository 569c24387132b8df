#include "playback/midi/MidiTransmitter.h"

#include <algorithm>

namespace pvl
{
    void MidiTransmitter::addReceiver (MidiReceiver* receiver)
    {
        if (receiver != nullptr && std::find (receivers.begin(), receivers.end(), receiver) == receivers.end())
            receivers.push_back (receiver);
    }

    void MidiTransmitter::removeReceiver (MidiReceiver* receiver)
    {
        receivers.erase (std::remove (receivers.begin(), receivers.end(), receiver), receivers.end());
    }
}
