#pragma once

#include "playback/synth/soundfont/SoundFontPresetInst.h"

namespace pvl
{
    /** A zone of a preset: the common zone data and its own instrument, if any. */
    class SoundFontPresetZone : public SoundFontZone
    {
    public:
        explicit SoundFontPresetZone (const juce::String& zoneName) : SoundFontZone (zoneName) {}

        /** Reads the record in the built-in format. */
        bool readFromBank (juce::InputStream& in, const std::vector<SoundFontSample*>& samples);

        std::unique_ptr<SoundFontPresetInst> instrument;
    };
}
