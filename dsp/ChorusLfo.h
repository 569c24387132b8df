#pragma once

#include <juce_core/juce_core.h>

namespace cmn
{
    /** The chorus modulator: one phase per side, advanced once per block, with twelve shapes
        (sine, triangle, ramps, folded sines, a Lorenz attractor, a random walk, pulses) and a
        random amplitude per cycle. Both outputs of a tick lie in 0..1.
    */
    class ChorusLfo
    {
    public:
        /** Number of shapes; other shape numbers play shape 0. */
        static constexpr int numShapes = 12;

        /** Builds the modulator for a sample rate and a block size that it keeps for good. */
        ChorusLfo (float sampleRate, int blockSize);

        /** Destructor. */
        ~ChorusLfo();

        //==============================================================================
        /** Rate in cycles per minute. */
        void setRate (int cyclesPerMinute);

        /** Randomness of the per-cycle amplitude, 0..127. */
        void setRandomness (int amount);

        /** Shape 0..11. */
        void setShape (int shape);

        /** Stereo phase: 64 keeps both sides together, 127 puts the right side about half a cycle ahead. */
        void setStereoPhase (int value);

        int getRate() const noexcept                        { return rate; }
        int getRandomness() const noexcept                  { return randomness; }
        int getShape() const noexcept                       { return shape; }
        int getStereoPhase() const noexcept                 { return stereoPhase; }
        float getPhaseLeft() const noexcept                 { return phaseLeft; }
        float getPhaseRight() const noexcept                { return phaseRight; }

        /** Recomputes the phase step, the right phase, the attractor constants and the walk. */
        void recompute();

        /** Advances one block; writes both sides' values in 0..1. */
        void tick (float& left, float& right);

        /** The shape's value for a phase 0..1, in -1..1. Shapes 7 to 9 advance their own state. */
        float shapeValue (float phase);

        //==============================================================================
        /** A uniform random number in 0..1 in steps of 2^-15 from the process-wide generator;
            lock-free, so the audio thread may draw from it. */
        static float nextRandom() noexcept;

    private:
        void attractorStep() noexcept;
        float randomWalk (float phase) noexcept;
        float newAmplitude() const noexcept;

        int rate = 40, randomness = 0, shape = 0, stereoPhase = 96;
        float sampleRate;
        int blockSize;
        float phaseLeft = 0.0f, phaseRight = 0.0f;
        float increment = 0.0f;
        float randomAmount = 0.0f;
        float ampStartLeft = 1.0f, ampEndLeft = 1.0f, ampStartRight = 1.0f, ampEndRight = 1.0f;
        float blockTime;

        float x = 0.1f, y = 0.0f, z = 0.2f;
        float sigma = 10.0f, rho = 28.0f, beta = 1.6f, dt = 0.0f;
        float attractorScale = 1.0f / 36.0f;
        float dtScale = 0.1f;

        float walkTarget = 0.0f, walkPreviousTarget = 0.0f, walk = 0.0f, walkSmooth = 0.0f;
        float walkStep = 0.0f, walkSmoothCoeff = 0.0f, walkSmoothKeep = 1.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusLfo)
    };
}
