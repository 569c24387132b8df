#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace pvl
{
    /** One timed event of the sequencer's list. */
    struct MidiEvent
    {
        enum Kind
        {
            tempoKind = 1,
            programKind = 2,
            controllerKind = 3,
            pitchBendKind = 4,
            noteOffKind = 5,
            noteOnKind = 6
        };

        int number = 0;                 ///< list position at the last sort; the last sort key
        juce::int16 trackId = -1;       ///< track channel id; -1 for tempo events
        juce::int64 tick = 0;
        int kind = 0;
        std::vector<juce::uint8> data;

        /** Tick, then id as unsigned 16-bit (tempo last), then kind, then number. */
        static bool lessThan (const MidiEvent& a, const MidiEvent& b) noexcept
        {
            if (a.tick != b.tick)   return a.tick < b.tick;
            if (a.trackId != b.trackId) return (juce::uint16) a.trackId < (juce::uint16) b.trackId;
            if (a.kind != b.kind)   return a.kind < b.kind;
            return a.number < b.number;
        }
    };
}
