#pragma once

namespace pvl
{
    /** One track's MIDI channel as the channel router reaches it. */
    class MidiChannel
    {
    public:
        virtual ~MidiChannel() = default;

        virtual void noteOn (int note, int velocity, int aux, bool secondChannel) = 0;
        virtual void noteOff (int note, int velocity, int aux, bool secondChannel) = 0;
        virtual void pitchBend (int value, int aux, bool secondChannel) = 0;
        virtual void programChange (int program) = 0;
        virtual void controller (int number, int value) = 0;
        virtual void auxEvent (int a, int b) = 0;
        virtual void allNotesOff() = 0;
    };
}
