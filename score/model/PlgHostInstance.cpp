#include "score/model/PlgHostInstance.h"
#include "score/model/ModelDspHook.h"

namespace pvl
{
    std::pair<float, float> computeBalancedGains (float level, float balance, bool muted) noexcept
    {
        if (muted)
            return { 0.0f, 0.0f };

        const auto left = balance > 0.0f ? std::max (1.0f - balance, 0.0f) : 1.0f;
        const auto right = balance < 0.0f ? std::max (1.0f - std::abs (balance), 0.0f) : 1.0f;
        return { level * left, level * right };
    }

    PlgHostInstance::PlgHostInstance()
    {
        if (auto* hook = ModelDspHook::get())
            setLevelWatchers (hook->createLevelWatcher (outputWatcherName, 2), hook->createLevelWatcher (inputWatcherName, 2));
    }

    PlgHostInstance::~PlgHostInstance() = default;

    void PlgHostInstance::updateOutputGains() noexcept
    {
        const auto [left, right] = computeBalancedGains (outputLevel.load(), balance.load(), muted.load());
        leftGain = left;
        rightGain = right;
    }

    void PlgHostInstance::setLevelWatchers (std::shared_ptr<cmn::LevelWatcher> output, std::shared_ptr<cmn::LevelWatcher> input)
    {
        outputWatcher = std::move (output);
        inputWatcher = std::move (input);
    }
}
