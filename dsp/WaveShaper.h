#pragma once

#include "dsp/AccuracyResampler.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace cmn
{
    /** The non-linear stage shared by every distortion: a single-channel, block-based shaper
        with thirty numbered transfer curves, an amount that drives the chosen curve, and
        oversampling by 1, 2, 4, 8 or 12 around the curve through two sample-rate converters
        (up by linear interpolation, down by the fastest band-limited sinc).

        The caller picks the curve on every call, so one shaper serves whatever curve its owner
        selects; the dynamic curves (limiters, envelopes, triode feedback) keep their state in
        the shaper across blocks and curves.
    */
    class WaveShaper
    {
    public:
        /** The caller's amount, ramped linearly; the shaper reads and advances it, never sets it. */
        using Amount = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

        /** Number of curves; other shape types pass the signal through the converters only. */
        static constexpr int numShapes = 30;

        /** Largest oversampling index (factor 12). */
        static constexpr int maxOversamplingIndex = 4;

        /** Block size prepared for when the owner names none. */
        static constexpr int defaultMaxBlockSize = 1024;

        /** Builds a shaper for a sample rate and an oversampling index 0..4 (factor 1, 2, 4, 8, 12),
            with its work memory sized for blocks of up to maxBlockSize samples. */
        WaveShaper (float sampleRate, int oversamplingIndex, int maxBlockSize = defaultMaxBlockSize);

        /** Destructor. */
        virtual ~WaveShaper();

        //==============================================================================
        /** Sizes the work memory for blocks of up to maxBlockSize samples; call off the audio thread.
            Larger blocks are still processed, a piece at a time. */
        void prepare (int maxBlockSize);

        /** Shapes a block in place with the given curve; the amount advances when it is ramping. */
        void process (float* block, int numSamples, int shapeType, Amount& amount, bool drive);

        /** Restores the limiter threshold, envelope and release factor; the triode feedbacks stay. */
        void reset();

        //==============================================================================
        /** The oversampling factor: 1, 2, 4, 8 or 12. */
        int getOversamplingFactor() const noexcept          { return factor; }

        /** The dynamic threshold of the limiter curves 19, 23 and 24. */
        float getThreshold() const noexcept                 { return threshold; }

        /** The level follower of curves 19 and 26. */
        float getEnvelope() const noexcept                  { return envelope; }

        /** How far the limiter threshold follows a peak. */
        float getReleaseFactor() const noexcept             { return releaseFactor; }

        /** The drive figure d = 1 - exp (-4 (a + 0.00001)) of an amount a. */
        static float driveFigure (float amount) noexcept;

    private:
        struct Limiter;

        void processChunk (float* block, int n, int shapeType, Amount& amount, bool drive);
        void shape (float* work, int m, int shapeType, Amount& amount, bool drive) noexcept;
        void primeConverters();

        template <typename MakeParams, typename ShapeSample>
        static void applyCurve (float* work, int m, Amount& amount, MakeParams&& makeParams, ShapeSample&& shapeSample) noexcept;

        int oversamplingIndex;
        float samplePeriod;
        std::unique_ptr<AccuracyResampler> upConverter, downConverter;
        int factor = 1;
        double upRatio = 1.0, downRatio = 1.0;
        float threshold = 0.25f;
        float envelope = 0.0f;
        float envelopeCoeff = 0.0f;
        float releaseFactor = 0.25f;
        float oversampledPeriod;
        juce::AudioBuffer<float> work;
        int maxChunk = 0;
        float triodeFeedback27 = 0.0f;
        float triodeFeedback28 = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveShaper)
    };
}
