#pragma once

#include <juce_core/juce_core.h>

struct SRC_STATE_tag;

namespace cmn
{
    /** One channel of band-limited sample-rate conversion through libsamplerate, converting one
        block at a time at a ratio given with every block. The converter keeps its filter
        history across blocks for its whole life.
    */
    class AccuracyResampler
    {
    public:
        /** libsamplerate's converter types. */
        enum ConverterType
        {
            bestSinc = 0,
            mediumSinc = 1,
            fastestSinc = 2,
            zeroOrderHold = 3,
            linear = 4
        };

        /** Creates a one-channel converter of the given type; a creation error is kept in getLastResult. */
        explicit AccuracyResampler (int converterType);

        /** Deletes the converter. */
        virtual ~AccuracyResampler();

        /** Converts up to inputFrames samples into at most outputFrames samples at the given ratio
            (output rate / input rate). Does nothing without a converter, input or output. */
        void process (const float* input, float* output, int inputFrames, double ratio, int outputFrames) noexcept;

        /** Forgets the filter history. */
        void reset() noexcept;

        /** Input samples consumed by the last conversion. */
        long getInputFramesUsed() const noexcept         { return framesUsed; }

        /** Output samples produced by the last conversion. */
        long getOutputFramesGenerated() const noexcept   { return framesGenerated; }

        /** libsamplerate's result of the creation or of the last conversion (0 for success). */
        int getLastResult() const noexcept               { return result; }

        /** True when the converter exists. */
        bool isValid() const noexcept                    { return state != nullptr; }

    private:
        SRC_STATE_tag* state = nullptr;
        long framesUsed = 0;
        long framesGenerated = 0;
        int result = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccuracyResampler)
    };
}
