#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The sample of the device's clock at which the MIDI call being made on this thread must
        sound. The sequencer sets it around each event it dispatches; the channels then place
        their messages at that sample instead of stamping them with the time of the call.
    */
    class MidiEventStamp
    {
    public:
        /** The stamp of the current call, or -1 when the call carries none. */
        static juce::int64 current() noexcept;

        /** Sets the stamp for its lifetime (and restores the previous one). */
        class Scope
        {
        public:
            explicit Scope (juce::int64 sample) noexcept;
            ~Scope() noexcept;

            Scope (const Scope&) = delete;
            Scope& operator= (const Scope&) = delete;

        private:
            const juce::int64 previous;
        };
    };
}
