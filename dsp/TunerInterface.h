#pragma once

#include <juce_events/juce_events.h>

namespace cmn
{
    /** The window side of the tuner: it receives the readings, and its change messages tell the
        tuner to read the reference frequency and the mute switch again.
    */
    class TunerInterface : public juce::ChangeBroadcaster
    {
    public:
        ~TunerInterface() override = default;

        /** A new reading; note -1 and cents -200 mean that there is none. Message thread. */
        virtual void tunerValueChanged (float level, int note, int cents) = 0;

        /** Whether the owner should silence its output while tuning. */
        virtual bool isMuteOutput() = 0;

        /** The frequency of note 0, in Hz. */
        virtual float getRefFrequence() = 0;

    private:
        JUCE_DECLARE_WEAK_REFERENCEABLE (TunerInterface)
    };
}
