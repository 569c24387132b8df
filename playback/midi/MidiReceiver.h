#pragma once

namespace pvl
{
    /** Takes MIDI calls addressed by track channel id (not by MIDI channel number). */
    class MidiReceiver
    {
    public:
        virtual ~MidiReceiver() = default;

        virtual void allNotesOff() = 0;
        virtual void noteOn (int id, int note, int velocity, int aux, bool secondChannel) = 0;
        virtual void noteOff (int id, int note, int velocity, int aux, bool secondChannel) = 0;
        virtual void programChange (int id, int program) = 0;
        virtual void controller (int id, int number, int value) = 0;
        virtual void pitchBend (int id, int value, int aux, bool secondChannel) = 0;
        virtual void auxEvent (int id, int a, int b) = 0;
        virtual void resetPitchBend() = 0;
    };
}
