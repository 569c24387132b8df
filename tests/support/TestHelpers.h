#pragma once

#include <juce_events/juce_events.h>
#include <functional>

namespace pvl::test
{
    /** The private home folder the test process runs in (set up by the test main). */
    juce::File getTestHome();

    /** A fresh, empty folder inside the test home, unique per call. */
    juce::File makeTempFolder (const juce::String& prefix = "t");

    /** Runs the message loop until the predicate holds or the timeout passes; answers the predicate. */
    bool runMessageLoopUntil (const std::function<bool()>& predicate, int timeoutMs = 5000);

    /** Runs the message loop for the given time. */
    void runMessageLoopFor (int milliseconds);
}
