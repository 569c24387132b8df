#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace pvl
{
    /** A group of the instrument chooser: its name (also the lookup key), the embedded
        resource id of its icon (0 for none) and its instrument codes in display order. */
    class MidiInstrumentGroup
    {
    public:
        MidiInstrumentGroup (const juce::String& name, int icon, std::vector<int> instruments)
            : name (name), icon (icon), instruments (std::move (instruments)) {}

        virtual ~MidiInstrumentGroup() = default;

        MidiInstrumentGroup (const MidiInstrumentGroup&) = default;
        MidiInstrumentGroup& operator= (const MidiInstrumentGroup&) = default;

        const juce::String& getName() const noexcept                { return name; }
        int getIcon() const noexcept                                { return icon; }
        const std::vector<int>& getInstruments() const noexcept     { return instruments; }

    private:
        juce::String name;
        int icon = 0;
        std::vector<int> instruments;

        JUCE_LEAK_DETECTOR (MidiInstrumentGroup)
    };
}
