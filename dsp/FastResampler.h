#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace cmn
{
    /** Rational-ratio polyphase resampling of one channel with a windowed-sinc filter.

        The input and output rates are reduced to a fraction np / step; the filter holds np + 1
        phases of h taps per side. Filter tables are computed once per design and shared by
        every resampler with the same design. Work per output sample is 2h multiply-adds, and
        process allocates nothing.

        Conversion runs from the four public fields: the caller points them at its data and
        calls process, which consumes input and produces output until either count runs out.
    */
    class FastResampler
    {
    public:
        /** A filter design shared between resamplers; never changed once built. */
        struct FilterTable
        {
            double cutoff = 0.0;               // relative to the input Nyquist frequency
            unsigned taps = 0;                 // h, taps per side
            unsigned phases = 0;               // np
            std::vector<float> coefficients;   // np + 1 rows of h taps
        };

        /** A resampler without a design; the base rate serves configure. */
        explicit FastResampler (double baseRate);

        /** Releases the design. */
        virtual ~FastResampler();

        //==============================================================================
        /** Designs the filter for the given rates, taps per side and cutoff (relative to the input
            Nyquist frequency). Returns 0 on success and 1 when the design is refused (no rates,
            more than 16:1 down, more than 1000 phases, more than 2048 taps per side), which leaves
            the resampler without a design. */
        int setup (unsigned inputRate, unsigned outputRate, unsigned taps, double cutoff);

        /** setup with the cutoff 1 - 2.6 / taps; taps outside 8 .. 96 are refused with 1. */
        int setupDefault (unsigned inputRate, unsigned outputRate, unsigned taps);

        /** Converts from the public fields, updating them. Returns 1 without a design, else 0. */
        int process() noexcept;

        /** Converts n input samples into output (with room for all of them); returns the number produced. */
        int convert (const float* input, float* output, int numInput) noexcept;

        /** Restarts the filter history. Returns 1 without a design, else 0. */
        int reset() noexcept;

        /** Drops the design and the history. */
        void clear();

        /** Designs the resampler for a device path: into the base rate from the given rate, or out
            of it, for blocks of the given size, and primes it so that every block of that size
            converts without a shortfall. Taps outside 8 .. 96 leave it without a design. */
        void configure (bool intoBase, unsigned taps, double rate, int blockSize);

        //==============================================================================
        /** True once a design is in place. */
        bool hasFilterTable() const noexcept                   { return table != nullptr; }

        /** The design in use (shared with every resampler of the same design), or null. */
        const FilterTable* getFilterTable() const noexcept     { return table.get(); }

        /** 1 into the base rate, 2 out of it, 0 before configure. */
        int getDirection() const noexcept                      { return direction; }

        /** The base rate given at construction. */
        double getBaseRate() const noexcept                    { return baseRate; }

        /** The input samples consumed between two compactions of the history. */
        unsigned getInputChunk() const noexcept                { return inputChunk; }

        /** Input samples advanced per output sample, times the number of phases. */
        unsigned getPhaseStep() const noexcept                 { return phaseStep; }

        /** The samples per block on the input and output side of the configured path. */
        int getConfiguredInputLength() const noexcept          { return configuredInputLength; }
        int getConfiguredOutputLength() const noexcept         { return configuredOutputLength; }

        //==============================================================================
        /** Input samples still to be consumed by process. */
        std::uint32_t inputCount = 0;

        /** Output samples still to be produced by process. */
        std::uint32_t outputCount = 0;

        /** The next input sample; null feeds zeros. */
        const float* inputData = nullptr;

        /** The next output slot; null produces samples and discards them. */
        float* outputData = nullptr;

    private:
        int direction = 0;
        double baseRate;
        double otherRate = 0.0;
        int blockSize = 0;
        int configuredInputLength = 0;
        int configuredOutputLength = 0;
        std::shared_ptr<const FilterTable> table;
        unsigned inputChunk = 0;
        unsigned index = 0;
        unsigned samplesToRead = 0;
        unsigned zeroCount = 0;
        unsigned phase = 0;
        unsigned phaseStep = 0;
        std::vector<float> history;   // 2h - 1 + inputChunk samples

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FastResampler)
    };
}
