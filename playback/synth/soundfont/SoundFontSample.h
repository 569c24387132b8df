#pragma once

#include "playback/synth/soundfont/ISoundFontSample.h"

#include <atomic>

namespace pvl
{
    class SoundFont;

    /** A sample of a loaded font, owned by the font.

        Its points are loaded when a preset that uses it is acquired (never by a render block)
        and freed once neither an acquisition nor a voice holds it. The data pointer is atomic:
        the rendering thread only reads it; loading and freeing run under the font's lock on
        other threads (the font's loader thread when a program change came from the audio
        thread). Freeing takes the pointer out first and puts it back when a voice turned up
        meanwhile, so a voice never reads freed points.
    */
    class SoundFontSample : public ISoundFontSample
    {
    public:
        /** Upper limit of the points a sample may hold (about six minutes at 44.1 kHz). */
        static constexpr int maxPoints = 1 << 24;

        explicit SoundFontSample (SoundFont& owner, const juce::String& sampleName = {});
        ~SoundFontSample() override;

        const int16_t* getData() noexcept override        { return data.load (std::memory_order_acquire); }
        void notify (int reason) noexcept override;

        /** One acquisition more (by a preset zone). */
        void acquire() noexcept                            { useCount.fetch_add (1); }
        /** One acquisition less; true when none is left. */
        bool release() noexcept                            { return useCount.fetch_sub (1) == 1; }

        /** Loads the points from the font's stream; the caller holds the font's lock. */
        bool loadData();
        /** Frees the points when no acquisition and no voice holds them; the caller holds the
            font's lock. True when nothing is left loaded. */
        bool unloadData();
        /** Takes points made elsewhere (end + 1 of them, from new[]), replacing any loaded ones;
            for generated samples and tests. */
        void adoptData (int16_t* points) noexcept         { delete[] data.exchange (points); }
        /** Whether the points are loaded. */
        bool isLoaded() const noexcept                     { return data.load() != nullptr; }
        /** Bit 15 of the type. */
        bool isRom() const noexcept                        { return (sampleType & 0x8000) != 0; }

        /** Decodes stored bytes (an audio file the format manager reads, else a zlib stream) into
            `end` points. */
        static bool decodeData (juce::InputStream& source, int16_t* dest, int byteCount, int end);

        SoundFont& font;
        int64_t dataOffset = 0;
        int start = 0, end = 0, loopStart = 0, loopEnd = 0;
        int sampleRate = 44100, originalPitch = 60, pitchCorrection = 0, sampleType = 1;
        bool usable = false;
        bool noiseFloorValid = false;
        double noiseFloorAmp = 0.0;
        int dataSize = 0;
        std::atomic<int> voiceCount { 0 };
        std::atomic<int> useCount { 0 };

    private:
        std::atomic<int16_t*> data { nullptr };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundFontSample)
    };
}
