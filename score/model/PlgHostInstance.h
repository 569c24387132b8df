#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <memory>

namespace cmn
{
    class LevelWatcher;
}

namespace pvl
{
    /** The application's plug-in host graph node, as far as the plug-in host track drives it:
        mute, balance, output level and input gain, and the left and right output gains the
        audio thread applies.

        This is the stand-in that the plug-in graph and hosting subsystem replaces; the values
        are atomics because the audio device thread reads them.
    */
    class PlgHostInstance
    {
    public:
        /** The names of the node's two level watchers. */
        static constexpr const char* outputWatcherName = "Output level";
        static constexpr const char* inputWatcherName = "Input level";

        /** With the application's audio objects installed (ModelDspHook) the node gets its two
            level watchers at once. */
        PlgHostInstance();
        virtual ~PlgHostInstance();

        bool isMuted() const noexcept                       { return muted.load(); }
        void setMuted (bool shouldBeMuted) noexcept         { muted = shouldBeMuted; }
        float getBalance() const noexcept                   { return balance.load(); }
        void setBalance (float newBalance) noexcept         { balance = juce::jlimit (-1.0f, 1.0f, newBalance); }
        float getOutputLevel() const noexcept               { return outputLevel.load(); }
        void setOutputLevel (float linearLevel) noexcept    { outputLevel = linearLevel; }

        /** The target of the smoothed input gain (linear). */
        float getGainTarget() const noexcept                { return gainTarget.load(); }
        void setGainTarget (float linearGain) noexcept      { gainTarget = linearGain; }

        /** Recomputes the left and right output gains from level, balance and mute. */
        void updateOutputGains() noexcept;

        float getLeftGain() const noexcept                  { return leftGain.load(); }
        float getRightGain() const noexcept                 { return rightGain.load(); }

        /** The "Output level" and "Input level" meters (empty while no ModelDspHook made them). */
        std::shared_ptr<cmn::LevelWatcher> getOutputLevelWatcher() const    { return outputWatcher; }
        std::shared_ptr<cmn::LevelWatcher> getInputLevelWatcher() const     { return inputWatcher; }
        void setLevelWatchers (std::shared_ptr<cmn::LevelWatcher> output, std::shared_ptr<cmn::LevelWatcher> input);

    private:
        std::atomic<bool> muted { false };
        std::atomic<float> balance { 0.0f };
        std::atomic<float> outputLevel { 1.0f };
        std::atomic<float> gainTarget { 1.0f };
        std::atomic<float> leftGain { 1.0f };
        std::atomic<float> rightGain { 1.0f };
        std::shared_ptr<cmn::LevelWatcher> outputWatcher, inputWatcher;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlgHostInstance)
    };

    //==============================================================================
    /** The left and right gains of a stereo output from its level, balance and mute: a balance
        below 0 scales the right channel by max(1 - |balance|, 0), above 0 the left channel by
        max(1 - balance, 0); a muted output gives 0 on both. */
    std::pair<float, float> computeBalancedGains (float level, float balance, bool muted) noexcept;
}
