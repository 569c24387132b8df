#pragma once

#include <juce_events/juce_events.h>
#include <atomic>
#include <functional>

namespace pvl::test
{
    /** The private home folder the test process runs in (set up by the test main). */
    juce::File getTestHome();

    /** A fresh, empty folder inside the test home, unique per call. */
    juce::File makeTempFolder (const juce::String& prefix = "t");

    /** A bound for waiting on something that is expected to happen: waits end as soon as it does,
        so the bound only decides how long a failing run takes, and it is generous enough for a
        sanitizer build on a loaded two-core machine. */
    constexpr int generousTimeoutMs = 30000;

    /** Runs the message loop until the predicate holds or the timeout passes; answers the predicate. */
    bool runMessageLoopUntil (const std::function<bool()>& predicate, int timeoutMs = generousTimeoutMs);

    /** Runs the message loop until every message posted so far has been delivered. */
    void drainMessages();

    /** Moves a test's clock (milliseconds) on in steps, running the message loop for a moment
        after each, until the predicate holds or the steps run out; answers the predicate. */
    bool advanceClockUntil (std::atomic<double>& clockMs, const std::function<bool()>& predicate,
                            double stepMs, int maxSteps = 5000);

    /** Runs the message loop for the given time. */
    void runMessageLoopFor (int milliseconds);

    /** The processor time the calling thread has used, in milliseconds. Bounds on the cost of
        synchronous work are checked against this rather than the wall clock, which also counts
        the time other processes on a busy machine took from the test. */
    double getThreadCpuMilliseconds();
}
