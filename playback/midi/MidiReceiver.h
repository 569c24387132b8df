#pragma once

#include <juce_core/juce_core.h>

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

        /** A named parameter of the track with the id, as text (a channel description's
            name/value pair); receivers that have no use for it ignore it. */
        virtual void trackParameter (int id, const juce::String& name, const juce::String& value)
        {
            juce::ignoreUnused (id, name, value);
        }
    };
}
