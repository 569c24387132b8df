#pragma once

#include "playback/midi/MidiReceiver.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace pvl
{
    /** The receivers a producer broadcasts to, in the order they were added; not owned. */
    class MidiTransmitter
    {
    public:
        MidiTransmitter() = default;
        virtual ~MidiTransmitter() = default;

        /** Adds a receiver unless it is already in the list. */
        void addReceiver (MidiReceiver* receiver);
        void removeReceiver (MidiReceiver* receiver);
        const std::vector<MidiReceiver*>& getReceivers() const noexcept    { return receivers; }

        void noteOn (int id, int note, int velocity, int aux, bool second)     { for (auto* r : receivers) r->noteOn (id, note, velocity, aux, second); }
        void noteOff (int id, int note, int velocity, int aux, bool second)    { for (auto* r : receivers) r->noteOff (id, note, velocity, aux, second); }
        void programChange (int id, int program)                               { for (auto* r : receivers) r->programChange (id, program); }
        void controller (int id, int number, int value)                        { for (auto* r : receivers) r->controller (id, number, value); }
        void pitchBend (int id, int value, int aux, bool second)               { for (auto* r : receivers) r->pitchBend (id, value, aux, second); }
        void allNotesOff()                                                     { for (auto* r : receivers) r->allNotesOff(); }
        void resetPitchBend()                                                  { for (auto* r : receivers) r->resetPitchBend(); }
        void trackParameter (int id, const juce::String& name, const juce::String& value)
        {
            for (auto* r : receivers)
                r->trackParameter (id, name, value);
        }

    private:
        std::vector<MidiReceiver*> receivers;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiTransmitter)
    };
}
