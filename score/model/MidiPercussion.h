#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** One sound of the drum kit: its MIDI key on the percussion channel and its display name. */
    class MidiPercussion
    {
    public:
        MidiPercussion (int note, const juce::String& name) : note (note), name (name) {}
        virtual ~MidiPercussion() = default;

        MidiPercussion (const MidiPercussion&) = default;
        MidiPercussion& operator= (const MidiPercussion&) = default;

        int getNote() const noexcept                    { return note; }
        const juce::String& getName() const noexcept    { return name; }

    private:
        int note = 0;
        juce::String name;

        JUCE_LEAK_DETECTOR (MidiPercussion)
    };
}
