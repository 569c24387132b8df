#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace pvl
{
    /** A decaying peak level: the audio thread feeds samples, the message thread takes the level.

        The level follows the largest magnitude seen and otherwise decays by a fixed factor per
        sample, dropping to 0 once it is no more than silenceThreshold.
    */
    class LevelMeasurement
    {
    public:
        /** A level that decays by this factor per sample (0.9999 for a slow meter). */
        explicit LevelMeasurement (float decayFactor) noexcept : decay (decayFactor) {}
        virtual ~LevelMeasurement() = default;

        /** Feeds count samples; with null samples the level decays as over count silent samples.
            Audio thread: no allocation, no lock. */
        void update (int count, const float* samples) noexcept;

        /** Answers the level and sets it to 0, in one step. */
        float takeLevel() noexcept                  { return level.exchange (0.0f); }

        /** The current level. */
        float getLevel() const noexcept             { return level.load(); }

        /** The level at or below which a decaying level drops to 0. */
        static constexpr float silenceThreshold = 0.0001f;

    private:
        const float decay;
        std::atomic<float> level { 0.0f };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeasurement)
    };
}
