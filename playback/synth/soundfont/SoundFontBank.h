#pragma once

#include "playback/synth/soundfont/SoundFontPreset.h"

#include <memory>
#include <vector>

namespace pvl
{
    /** A bank of a loaded font: its number and its presets in load order. */
    class SoundFontBank
    {
    public:
        /** Upper limit of a bank's presets in the built-in format. */
        static constexpr int maxPresets = 4096;

        SoundFontBank (SoundFont& owner, int number) : font (owner), bankNumber (number) {}
        virtual ~SoundFontBank() = default;

        /** Reads the preset list in the built-in format; programs count from 1 in list order. */
        bool readPresets (juce::InputStream& in, const std::vector<SoundFontSample*>& samples);

        SoundFont& font;
        int bankNumber;
        std::vector<std::shared_ptr<SoundFontPreset>> presets;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundFontBank)
    };
}
