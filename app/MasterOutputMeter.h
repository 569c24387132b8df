#pragma once

#include "app/LevelMeasurement.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace cmn
{
    /** The meter of the application's master output, with the master gain.

        The program's mixing callback (cmn::MasterMixer) runs every block of the master output
        through it: the block is scaled by the master gain, which moves linearly to a new target
        over a fixed number of samples, and then measured. Output channels 0 and 1 each have a
        level (a decaying peak) and an overload counter: the samples left in the hold time that
        follows a sample at full scale or above.

        The target gain is set, and the levels and counters read, from any thread; process runs
        on the audio thread and neither allocates nor locks.
    */
    class MasterOutputMeter : public juce::ReferenceCountedObject
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<MasterOutputMeter>;

        /** The channels that are measured. */
        static constexpr int numMeteredChannels = 2;

        /** The length of a gain change, in samples (50 ms at 44100 Hz). */
        static constexpr int gainRampSamples = 2205;

        /** The factor by which a level decays per sample. */
        static constexpr float levelDecayPerSample = 0.99992f;

        /** The magnitude from which a sample counts as an overload. */
        static constexpr float overloadMagnitude = 1.0f;

        /** How long an overload stays reported. */
        static constexpr double overloadHoldSeconds = 1.0;

        /** A meter with the gain at 1. */
        MasterOutputMeter();

        //==============================================================================
        /** Sets the gain the master output moves to. Any thread. */
        void setGainTarget (float newGain) noexcept     { gainTarget.store (newGain); }

        /** The gain the master output moves to. */
        float getGainTarget() const noexcept            { return gainTarget.load(); }

        /** The level of a measured channel (0 for any other). Any thread. */
        float getLevel (int channel) const noexcept;

        /** The overload counter of a measured channel (0 for any other). Any thread. */
        int getOverloadCounter (int channel) const noexcept;

        //==============================================================================
        /** Readies the meter for a device's sample rate; not while process runs. */
        void prepare (double sampleRate) noexcept;

        /** Applies the gain to every channel of the block, then measures channels 0 and 1.
            Audio thread. */
        void process (float* const* channels, int numChannels, int numSamples) noexcept;

    private:
        std::atomic<float> gainTarget { 1.0f };
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain;
        std::array<std::unique_ptr<pvl::LevelMeasurement>, numMeteredChannels> levels;
        std::array<std::atomic<int>, numMeteredChannels> overloadCounters {};
        int overloadHoldSamples = 44100;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterOutputMeter)
    };
}
