#pragma once

#include "dsp/LevelWatcher.h"
#include "support/GoldenPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace pvl::test::meters
{
    /** A watcher whose levels the test sets; it never queues samples nor starts the thread. */
    class FakeWatcher : public cmn::LevelWatcher
    {
    public:
        FakeWatcher (const juce::String& name, int channels)
            : cmn::LevelWatcher (name, channels), levels ((size_t) channels) {}

        double getLevel (int channel, bool& clipped) const override
        {
            if (! isWatching() || ! juce::isPositiveAndBelow (channel, (int) levels.size()))
            {
                clipped = false;
                return 0.0;
            }

            clipped = levels[(size_t) channel].second;
            return levels[(size_t) channel].first;
        }

        void set (int channel, double level, bool clipped = false)    { levels[(size_t) channel] = { level, clipped }; }

        int starts = 0, stops = 0;

    protected:
        void startWatching() override   { ++starts; }
        void stopWatching() override    { ++stops; }

    private:
        std::vector<std::pair<double, bool>> levels;
    };

    /** Lets queued asynchronous calls run. */
    inline void runMessageLoop (int ms = 30)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    /** Where the meter pictures live. */
    inline ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name)
    {
        return picture::matchesGolden (image, name, { "tests/dsp/gui/golden", "dsp_gui_failed_pictures" });
    }
}
