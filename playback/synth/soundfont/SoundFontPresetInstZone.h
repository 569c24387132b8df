#pragma once

#include "playback/synth/soundfont/SoundFontZone.h"

namespace pvl
{
    class SoundFontSample;

    /** A zone of an instrument: the common zone data and the sample it plays (owned by the font). */
    class SoundFontPresetInstZone : public SoundFontZone
    {
    public:
        explicit SoundFontPresetInstZone (const juce::String& zoneName) : SoundFontZone (zoneName) {}

        /** Reads the record in the built-in format; a sample index outside 1..count leaves the zone silent. */
        bool readFromBank (juce::InputStream& in, const std::vector<SoundFontSample*>& samples);

        SoundFontSample* sample = nullptr;
    };
}
