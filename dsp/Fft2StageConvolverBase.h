#pragma once

#include "dsp/FftConvolver.h"

namespace cmn
{
    /** Zero-latency convolution of one channel with a long impulse, with a small, bounded amount
        of work per call.

        The impulse is split into three consecutive sections, each run by an FftConvolver: a head
        (samples 0 .. T-1) with short blocks computed as samples arrive, a first tail (T .. 2T-1)
        computed in head-sized pieces one tail block ahead, and the rest, computed one tail block
        ahead by startBackgroundProcessing. Each tail's output is added exactly when it is due, so
        the sum is the full convolution, sample for sample.

        This base computes the long tail at once in the caller's thread; Fft2StageConvolver moves
        it to a background thread. init allocates and must not overlap process.
    */
    class Fft2StageConvolverBase
    {
    public:
        /** An empty convolver (its output is silence). */
        Fft2StageConvolverBase();

        /** Destructor. */
        virtual ~Fft2StageConvolverBase();

        //==============================================================================
        /** Installs an impulse with the given head and tail block sizes (raised to powers of two and
            ordered). Returns false when either size is 0; true otherwise, also for a silent impulse. */
        bool init (std::uint64_t headBlockSize, std::uint64_t tailBlockSize, const float* impulse, std::uint64_t length);

        /** Convolves n samples, any n per call. Input and output must be different arrays. */
        void process (const float* input, float* output, std::uint64_t numSamples) noexcept;

        /** Empties all sections. */
        void reset();

        //==============================================================================
        /** H, the head block; 0 when empty. */
        std::uint64_t getHeadBlockSize() const noexcept      { return headBlockSize; }

        /** T, the tail block; 0 when empty. */
        std::uint64_t getTailBlockSize() const noexcept      { return tailBlockSize; }

        /** True when the impulse reaches past T samples. */
        bool hasFirstTail() const noexcept                   { return ! firstTailOutput.isEmpty(); }

        /** True when the impulse reaches past 2T samples, so that the long tail runs. */
        bool hasLongTail() const noexcept                    { return ! tailOutput.isEmpty(); }

    protected:
        /** Starts the long tail's computation of the background input into the tail output;
            here it runs at once. */
        virtual void startBackgroundProcessing();

        /** Returns once the computation started last has finished; here there is nothing to wait for. */
        virtual void waitForBackgroundProcessing();

        /** The long tail's computation: one tail block of the background input into the tail output. */
        void computeLongTail() noexcept;

    private:
        std::uint64_t headBlockSize = 0;
        std::uint64_t tailBlockSize = 0;
        FftConvolver headConvolver;
        FftConvolver firstTailConvolver;
        ConvolverBuffer<float> firstTailOutput;
        ConvolverBuffer<float> firstTailPrecalculated;
        FftConvolver tailConvolver;
        ConvolverBuffer<float> tailOutput;
        ConvolverBuffer<float> tailPrecalculated;
        ConvolverBuffer<float> tailInput;
        std::uint64_t tailInputFill = 0;
        std::uint64_t precalculatedPos = 0;
        ConvolverBuffer<float> backgroundInput;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fft2StageConvolverBase)
    };
}
