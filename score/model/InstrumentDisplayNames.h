#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** Names an instrument code for display: the instrument's name and the synthesizer that the
        current instrument map assigns to it.

        The plain lookup names the General MIDI instrument and reports no synthesizer; the
        instrument manager installs its own lookup, which knows the user's instrument map.
    */
    class InstrumentDisplayNames
    {
    public:
        InstrumentDisplayNames() = default;
        virtual ~InstrumentDisplayNames() = default;

        /** The name of the instrument of the code (clamped to 0..128). */
        virtual juce::String getInstrumentName (int code) const;

        /** The synthesizer assigned to the code; empty when it is the default one. */
        virtual juce::String getSynthesizerName (int code) const;

        /** The lookup in force. */
        static InstrumentDisplayNames& get();

        /** Installs a lookup (nullptr goes back to the plain one); the caller keeps ownership
            and reinstalls nullptr before deleting it. Message thread only. */
        static void setCurrent (InstrumentDisplayNames* lookup) noexcept;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentDisplayNames)
    };
}
