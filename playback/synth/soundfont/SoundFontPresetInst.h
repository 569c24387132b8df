#pragma once

#include "playback/synth/soundfont/SoundFontPresetInstZone.h"

#include <memory>

namespace pvl
{
    /** The instrument of one preset zone (instruments are never shared between zones). */
    class SoundFontPresetInst
    {
    public:
        /** Upper limit of an instrument's zones in the built-in format. */
        static constexpr int maxZones = 4096;

        explicit SoundFontPresetInst (const juce::String& instName) : name (instName) {}
        virtual ~SoundFontPresetInst() = default;

        /** Reads the record in the built-in format. */
        bool readFromBank (juce::InputStream& in, const std::vector<SoundFontSample*>& samples);

        juce::String name;
        std::unique_ptr<SoundFontPresetInstZone> globalZone;
        std::vector<std::unique_ptr<SoundFontPresetInstZone>> zones;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundFontPresetInst)
    };
}
