#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** One entry of the instrument list: the display name, and the string count and clef a new
        track with this instrument gets. */
    class MidiInstrument
    {
    public:
        MidiInstrument (const juce::String& name, int stringCount, int clef)
            : name (name), stringCount (stringCount), clef (clef) {}

        virtual ~MidiInstrument() = default;

        MidiInstrument (const MidiInstrument&) = default;
        MidiInstrument& operator= (const MidiInstrument&) = default;

        const juce::String& getName() const noexcept    { return name; }
        int getStringCount() const noexcept             { return stringCount; }

        /** 1 treble, 2 bass, 5 the drum-kit clef. */
        int getClef() const noexcept                    { return clef; }

    private:
        juce::String name;
        int stringCount = 0;
        int clef = 0;

        JUCE_LEAK_DETECTOR (MidiInstrument)
    };
}
