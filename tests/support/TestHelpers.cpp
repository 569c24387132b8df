#include "support/TestHelpers.h"

#include <ctime>
#include <memory>

namespace pvl::test
{
    juce::File getTestHome()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    }

    juce::File makeTempFolder (const juce::String& prefix)
    {
        static std::atomic<int> counter { 0 };
        auto folder = getTestHome().getChildFile ("tmp")
                          .getChildFile (prefix + "_" + juce::String (++counter) + "_"
                                         + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()));
        folder.deleteRecursively();
        folder.createDirectory();
        return folder;
    }

    bool runMessageLoopUntil (const std::function<bool()>& predicate, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (! predicate())
        {
            if (juce::Time::getMillisecondCounterHiRes() >= end)
                return predicate();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return true;
    }

    void drainMessages()
    {
        // Messages are delivered in order: once a message posted now has run, every message
        // posted before it has run too.
        auto done = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([done] { *done = true; });
        runMessageLoopUntil ([done] { return *done; });
    }

    bool advanceClockUntil (std::atomic<double>& clockMs, const std::function<bool()>& predicate,
                            double stepMs, int maxSteps)
    {
        for (int i = 0; i < maxSteps; ++i)
        {
            if (predicate())
                return true;

            clockMs = clockMs.load() + stepMs;
            runMessageLoopFor (1);
        }

        return predicate();
    }

    void runMessageLoopFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    double getThreadCpuMilliseconds()
    {
        timespec t {};
        if (clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t) != 0)
            return 0.0;

        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }
}
