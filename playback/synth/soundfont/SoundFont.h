#pragma once

#include "playback/synth/soundfont/ISoundFont.h"
#include "playback/synth/soundfont/SoundFontBank.h"
#include "playback/synth/soundfont/SoundFontSample.h"

#include <mutex>

namespace pvl
{
    class SoundFontManager;
    struct Sf2File;

    /** A loaded sound bank: banks of presets, and the samples they play, read from the built-in
        sound-bank format or from a SoundFont 2 file. Created and shared by SoundFontManager.

        Synthesizers that load the same path share one font. The font's own lock guards its data
        stream and the loading and freeing of sample points; the rendering thread never takes it:
        it only reads sample points that an acquisition keeps loaded. Preset acquisition on the
        rendering thread (a program change in a MIDI block) asks the manager's loader thread to
        load the points; until then the new preset's voices stay silent.
    */
    class SoundFont : public ISoundFont
    {
    public:
        enum Kind : int { kindNone = 0, kindBank = 1, kindSf2 = 2 };

        /** Upper limit of the samples and banks of a file in the built-in format. */
        static constexpr int maxSamples = 65536;
        static constexpr int maxBanks = 16384;

        SoundFont (SoundFontManager* owner, uint8_t settingsFlag);
        ~SoundFont() override;

        void release() override;
        juce::String getFileName() const override        { return path; }
        ISoundFontPreset* findPreset (int bank, int program) override;

        //==============================================================================
        /** The index of a bank number, or −1. */
        int getBankIndex (int bank) const noexcept;
        /** The index of a program within its bank, or −1. */
        int getPresetIndex (int bank, int program) const noexcept;
        /** The name of a preset by position. */
        juce::String getPresetName (int bankIndex, int presetIndex) const;
        /** The program of a preset by position. */
        int getPresetProgram (int bankIndex, int presetIndex) const;

        /** Empties the font; refused (−1) while voices play any of its samples. */
        int unload();
        /** Reads a SoundFont 2 file. */
        bool loadSf2 (const juce::String& path);
        /** Imports an already parsed SoundFont 2 file whose data lies in the given file. */
        bool importSf2 (Sf2File& parsed, const juce::String& path);
        /** Reads the built-in sound-bank format. */
        bool loadSoundBank (const juce::String& path);
        /** Where the bytes of a bank path come from: an embedded resource for a bare resource
            number, otherwise the file. */
        std::unique_ptr<juce::InputStream> openBankStream (const juce::String& path);

        /** The path of the built-in General MIDI bank. */
        static juce::String getBuiltInBankPath();
        /** The resource number of the built-in bank. */
        static constexpr int builtInBankResource = 1529;

        int getKind() const noexcept                     { return kind; }
        void setPath (const juce::String& p)             { path = p; }
        int& getRegistryUseCount() noexcept              { return registryUseCount; }

        //==============================================================================
        /** Reads one sample's points from the data stream; the caller holds the font's lock. */
        bool readSampleData (SoundFontSample& sample, int16_t* dest);
        /** Loads the points of acquired samples: at once, or on the rendering thread by asking
            the loader thread. */
        void loadAcquiredSamples();
        /** Frees the points no one holds any more (later, when called on the rendering thread). */
        void freeUnusedSamples();
        /** Asks the loader thread to load and free what the counts call for; takes no lock. */
        void requestService() noexcept;
        /** Runs a requested service; called by the loader thread. */
        void serviceIfRequested();
        /** The font's lock (stream, loading, freeing). */
        std::mutex& getLock() noexcept                   { return lock; }

        std::vector<std::shared_ptr<SoundFontBank>> banks;
        std::vector<std::shared_ptr<SoundFontSample>> samples;

    private:
        void loadAndFreeLocked();

        SoundFontManager* loader;
        uint8_t flag;
        int kind = kindNone;
        juce::String path;
        std::unique_ptr<juce::InputStream> dataStream;
        uint32_t sampleDataPosition = 0, sampleDataSize = 0;
        int registryUseCount = 0;
        std::mutex lock;
        std::atomic<bool> serviceRequested { false };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundFont)
    };
}
