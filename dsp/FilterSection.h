#pragma once

#include <cstdint>

namespace cmn
{
    /** Response types of a FilterSection. */
    enum FilterType : int
    {
        OnePoleLowPass = 0,
        OnePoleHighPass = 1,
        LowPass = 2,
        HighPass = 3,
        BandPass = 4,
        Notch = 5,
        Peak = 6,
        LowShelf = 7,
        HighShelf = 8
    };

    /** A cascade of up to six identical first- or second-order IIR sections whose corner
        frequency may move while audio runs.

        A large move (more than a factor of three, or across the limit below Nyquist) starts a
        crossfade from the previous coefficients to the new ones; a block call fades over its
        whole block, a one-sample call over sampleFadeLength samples. All sections of a cascade
        share one coefficient set; each keeps its own histories.

        A plain record: its owner keeps it by value and drives it through the free functions
        below. It holds no heap memory, so nothing it does ever allocates.
    */
    struct FilterSection
    {
        /** Most sections a cascade can hold. */
        static constexpr int maxSections = 6;

        /** Samples faded per step of a block crossfade; the fade still spans the whole block. */
        static constexpr int fadeChunk = 128;

        /** Length of a crossfade run one sample at a time. */
        static constexpr int sampleFadeLength = 64;

        float sampleRate = 44100.0f;
        unsigned int sampleRateInt = 44100;        // sampleRate rounded to the nearest integer

        float xHistory[maxSections][2] {};         // per section x1, x2
        float yHistory[maxSections][2] {};         // per section y1, y2
        float previousXHistory[maxSections][2] {}; // copied when a crossfade starts
        float previousYHistory[maxSections][2] {};

        int type = OnePoleLowPass;                 // a FilterType
        int order = 0;                             // sections minus one
        int sectionKind = 1;                       // 1 = first-order, 2 = second-order sections
        int aboveLimit = 0;                        // the requested frequency lies above the limit
        int previousAboveLimit = 0;
        int crossfadePending = 0;
        int suppressNextCrossfade = 0;
        int sampleFadePosition = 0;                // progress of a crossfade run one sample at a time

        float frequency = 1000.0f;                 // requested corner or centre frequency, Hz
        float q = 1.0f;                            // quality, or slope for the shelves; never below 0
        float gain = 1.0f;                         // linear gain of the peak and shelf types

        float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float previousB0 = 0.0f, previousB1 = 0.0f, previousB2 = 0.0f, previousA1 = 0.0f, previousA2 = 0.0f;

        float scratch[fadeChunk] {};               // the previous filter's output during a block crossfade
    };

    /** Sets up a section from scratch; the first frequency change afterwards starts no crossfade. */
    void initFilterSection (FilterSection& section, float sampleRate, int type, float frequency, float q, std::uint8_t order);

    /** Moves the corner frequency, crossfading when the move is large. */
    void updateFilterFrequency (FilterSection& section, float frequency);

    /** Stores q, then moves the frequency as updateFilterFrequency. */
    void setFilterQAndFrequency (FilterSection& section, float frequency, float q);

    /** Changes the response type and recomputes the coefficients at once. */
    void setFilterType (FilterSection& section, int type);

    /** Sets the number of sections minus one (at most 4), clears the histories and recomputes. */
    void setFilterOrder (FilterSection& section, int order);

    /** Recomputes the coefficients from type, frequency, q, gain and order. */
    void computeFilterCoefficients (FilterSection& section);

    /** Zeroes all histories and drops a pending crossfade. */
    void resetFilterSection (FilterSection& section);

    /** Runs one sample through the cascade. */
    float processFilterSample (FilterSection& section, float x);

    /** Runs a block through the cascade in place. */
    void processFilterBlock (FilterSection& section, float* samples, int numSamples);
}
