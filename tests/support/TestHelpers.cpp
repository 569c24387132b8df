#include "support/TestHelpers.h"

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
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! predicate())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return predicate();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return true;
    }

    void runMessageLoopFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}
