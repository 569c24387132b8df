#pragma once

#include "playback/synth/soundfont/SfGen.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace pvl
{
    /** What preset zones and instrument zones share: a name, inclusive key and velocity ranges,
        the 60 generators (defaults, flags clear, until a reader sets them) and the modulators. */
    class SoundFontZone
    {
    public:
        /** Upper limit of a zone's modulators in the built-in format. */
        static constexpr int maxModulators = 4096;

        explicit SoundFontZone (const juce::String& zoneName);
        virtual ~SoundFontZone() = default;

        /** Whether the zone covers the key and velocity. */
        bool inRange (int key, int velocity) const noexcept
        {
            return keyLow <= key && key <= keyHigh && velocityLow <= velocity && velocity <= velocityHigh;
        }

        /** Reads the record's common part in the built-in format: version, ranges, the compressed
            generator block and the modulators. */
        bool readCommonFromBank (juce::InputStream& in);

        juce::String name;
        int keyLow = 0, keyHigh = 128, velocityLow = 0, velocityHigh = 128;
        SfGenerator gen[sfGenCount];
        std::vector<SfModulator> mods;
    };
}
