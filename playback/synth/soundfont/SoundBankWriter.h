#pragma once

#include "playback/synth/soundfont/SoundFont.h"

namespace pvl
{
    /** Writes a loaded SoundFont 2 font in the built-in sound-bank format ("SND_BANK"), the way
        the General MIDI bank is built into the program: bank 0's presets become programs 1 to
        128 of bank 0 in program order, named after the General MIDI table; kit 0 of bank 128
        becomes bank 128's one preset, "Drum Kit". Samples keep their points (FLAC coded), their
        loops and the noise-floor amplitude the SoundFont 2 import computes, so the written bank
        renders exactly as its source. Used by the build-time converter and its tests.
    */
    class SoundBankWriter
    {
    public:
        /** The General MIDI name of a program 0..127. */
        static juce::String getGeneralMidiName (int program);

        /** Writes the font; false with a reason when it cannot (a missing program, unreadable data). */
        static bool write (SoundFont& source, juce::OutputStream& out, juce::String& error);

    private:
        SoundBankWriter() = delete;
    };
}
