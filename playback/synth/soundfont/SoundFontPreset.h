#pragma once

#include "playback/synth/soundfont/ISoundFontPreset.h"
#include "playback/synth/soundfont/SoundFontPresetZone.h"

#include <atomic>

namespace pvl
{
    class SoundFont;
    class SoundFontBank;

    /** A preset of a loaded font: its zones, each with its own instrument, and the samples they
        use. Acquiring the preset loads those samples (or, on the rendering thread, asks the
        font's loader thread to); the last release lets them be freed. */
    class SoundFontPreset : public ISoundFontPreset
    {
    public:
        /** Upper limit of a preset's zones in the built-in format. */
        static constexpr int maxZones = 4096;

        SoundFontPreset (SoundFont& owner, SoundFontBank& ownerBank, int program);
        ~SoundFontPreset() override;

        void release() override;
        juce::String getName() const override              { return name; }
        int getBankNumber() const noexcept override;
        int getProgramNumber() const noexcept override     { return programNumber; }
        int noteOn (SfSynth& synth, int channel, int key, int velocity) noexcept override;
        void notify (int, int) noexcept override           {}
        ISoundFont& getSoundFont() const noexcept override;

        /** One acquisition more; the first one counts every used sample once up. */
        void acquire();
        /** Counts every used sample once up, without touching the preset's own count. */
        void loadSamples();
        /** Counts every used sample once down, without touching the preset's own count. */
        void unloadSamples();
        /** The acquisitions outstanding. */
        int getUseCount() const noexcept                   { return useCount.load(); }
        /** The font the preset belongs to. */
        SoundFont& getFont() const noexcept                { return font; }

        /** Lists the samples the zones use (once); done before the preset is first handed out,
            so that acquisitions on the rendering thread allocate nothing. */
        void listUsedSamples();

        /** Reads the record in the built-in format. */
        bool readFromBank (juce::InputStream& in, const std::vector<SoundFontSample*>& samples);

        juce::String name;
        std::unique_ptr<SoundFontPresetZone> globalZone;
        std::vector<std::unique_ptr<SoundFontPresetZone>> zones;
        std::vector<SoundFontSample*> usedSamples;

    private:
        SoundFont& font;
        SoundFontBank& bank;
        int programNumber;
        std::atomic<int> useCount { 0 };
        bool usedSamplesBuilt = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundFontPreset)
    };
}
