#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    class TimeSignature;

    /** Receives the timed events of a song, in the order the song sequence parser walks it.
        Ticks are sequencer ticks (960 per quarter note); an id is a track channel id, not a MIDI
        channel. Pitch-bend values are 7-bit with 64 as centre. The second-channel flag asks for
        the note to go to the track's second MIDI channel, so that its bends leave the track's
        other notes alone.
    */
    class MidiSequenceHandler
    {
    public:
        virtual ~MidiSequenceHandler() = default;

        virtual void noteOn (juce::int64 tick, int id, int key, int velocity, int string, bool secondChannel) = 0;
        virtual void noteOff (juce::int64 tick, int id, int key, int velocity, int string, bool secondChannel) = 0;
        virtual void pitchBend (juce::int64 tick, int id, int value, int string, bool secondChannel) = 0;
        virtual void controller (juce::int64 tick, int id, int controllerNumber, int value) = 0;
        virtual void programChange (juce::int64 tick, int id, int program) = 0;
        virtual void tempo (juce::int64 tick, int id, int microsecondsPerQuarter) = 0;
        virtual void timeSignature (juce::int64 tick, int id, const TimeSignature& signature) = 0;
        virtual void trackName (int id, const juce::String& name) = 0;

        /** The last call of a parse. */
        virtual void finish() = 0;
    };
}
