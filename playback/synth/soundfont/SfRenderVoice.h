#pragma once

#include <cstdint>

namespace pvl
{
    class SoundFontSample;

    constexpr int sfBlockSize = 64;

    /** One envelope section: its length in blocks and the per-block step value = coeff × value + incr,
        limited to min..max (crossing a limit ends the section). */
    struct SfEnvelopeSection
    {
        uint32_t count = 0;
        float coeff = 0.0f;
        float incr = 0.0f;
        float min = 0.0f;
        float max = 0.0f;
    };

    /** A seven-section envelope: 0 delay, 1 attack, 2 hold, 3 decay, 4 sustain, 5 release, 6 finished. */
    struct SfEnvelope
    {
        enum Section : int { delay = 0, attack, hold, decay, sustain, release, finished };

        SfEnvelopeSection data[7];
        uint32_t count = 0;
        int32_t section = 0;
        float value = 0.0f;
    };

    /** A triangle LFO stepped once per block. */
    struct SfLfo
    {
        float value = 0.0f;
        uint32_t delay = 0;
        float incr = 0.0f;
    };

    /** The two-pole low-pass filter of a voice, with coefficients ramped over a block. */
    struct SfIirFilter
    {
        float b0b2 = 0, b1 = 0, a1 = 0, a2 = 0;
        float b0b2Incr = 0, b1Incr = 0, a1Incr = 0, a2Incr = 0;
        int32_t incrCount = 0;
        int32_t compensate = 0;
        float hist1 = 0, hist2 = 0;
        int32_t startup = 1;
        float cutoffCents = 13500.0f;
        float lastCutoffHz = -1.0f;
        float qLinear = 1.0f;
        float gain = 1.0f;
    };

    /** The render-side half of a SoundFont voice: everything needed to produce its audio one
        64-sample block at a time, without generators or MIDI state. It is written only through
        the setters below (by its voice directly, or through the render event queue) and read by
        the voice mixer on the rendering thread. renderBlock() allocates nothing and takes no lock.
    */
    struct SfRenderVoice
    {
        enum SanityBits : int { sanityCheck = 1, sanityStartOn = 2 };
        enum Interpolation : int { interpolationNone = 0, interpolationLinear = 1, interpolationFourth = 4, interpolationSeventh = 7 };
        static constexpr int maxBuffers = 4;

        uint32_t ticks = 0;
        uint32_t noteOffTicks = 0;
        SfEnvelope volEnv;
        SfEnvelope modEnv;
        float modEnvToFc = 0, modEnvToPitch = 0;
        SfLfo modLfo;
        float modLfoToFc = 0, modLfoToPitch = 0, modLfoToVolume = 0;
        SfLfo vibLfo;
        float vibLfoToPitch = 0;
        int32_t interpolation = interpolationFourth;
        SoundFontSample* sample = nullptr;
        int32_t sanityFlags = 0;
        int32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
        int32_t sampleMode = 0;
        float pitch = 0;
        float rootPitchHz = 1;
        float outputRate = 44100.0f;
        int32_t hasLooped = 0;
        float attenuation = 0, minAttenuation = 0;
        float noiseFloorAmp = 0, noiseFloorAmpLoop = 0;
        float synthGain = 1;
        float* output = nullptr;
        float amp = 0, ampIncr = 0;
        uint64_t phase = 0;
        float phaseIncr = 0;
        int32_t isLooping = 0;
        SfIirFilter filter;
        uint32_t bufferCount = 0;
        struct Buffer { float amp = 0; int32_t mapping = 0; } buffers[maxBuffers];

        //==============================================================================
        /** Builds the shared interpolation tables; runs once. */
        static void initTables();

        /** Zeroes the record and gives both envelopes their fixed sustain and finished sections. */
        void clear() noexcept;
        /** Prepares the record for a new note. */
        void reset() noexcept;
        /** Starts the release, or schedules it for the tick minTicks. */
        void noteOff (uint32_t minTicks) noexcept;
        /** Ends the voice at once. */
        void voiceOff() noexcept;

        void setEnvelopeSection (int envelope, int section, uint32_t count, float coeff, float incr, float min, float max) noexcept;
        void setSample (SoundFontSample* s) noexcept;
        void setPositions (int which, int value) noexcept;
        void setSampleMode (int mode) noexcept;
        void setSynthGain (float gain) noexcept;
        void setFilterFc (float cents) noexcept;
        void setFilterQ (float dB) noexcept;
        void setBufferAmp (int index, float value) noexcept;
        void setBufferMapping (int index, int value) noexcept;

        /** Renders one block: −1 silent block, 0 finished, 1..64 samples written. */
        int renderBlock (float* block) noexcept;
        /** Adds n rendered samples into the outputs its buffers map to. */
        void mixBuffers (const float* samples, int n, float* const* outputs, int outputCount) const noexcept;

    private:
        void sanityCheckPositions() noexcept;
        int computeAmplitude() noexcept;
        int interpolate (const int16_t* data) noexcept;
        template <int method> int interpolateWith (const int16_t* data) noexcept;
        void updateFilter (float modulationCents) noexcept;
        void applyFilter (float* samples, int n) noexcept;
    };
}
