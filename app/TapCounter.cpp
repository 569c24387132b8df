#include "app/TapCounter.h"
#include "platform/Clock.h"

namespace cmn
{
    TapCounter::TapCounter (double startTempo, int history)
        : historySize (juce::jmax (1, history)),
          lastTapMs (now()),
          tempo (startTempo)
    {
    }

    double TapCounter::now()
    {
        return plat::Clock::get().getMillisecondsHiRes();
    }

    double TapCounter::tap()
    {
        const auto t = now();
        const auto interval = t - lastTapMs;

        if (interval < timeOutMs && interval > bounceIntervalMs)
            intervals.add (interval);

        lastTapMs = t;

        if (intervals.size() < minimumIntervals)
            return tempo;

        // The mean of the per-interval tempi, which follows a player who speeds up more closely
        // than the tempo of the mean interval would.
        double sum = 0.0;
        int counted = 0;

        for (auto g : intervals)
        {
            if (g >= shortestAveragedInterval && g <= longestAveragedInterval)
            {
                sum += 60000.0 / g;
                ++counted;
            }
        }

        if (counted > 0)
            tempo = sum / counted;

        tempo = juce::jlimit (minimumTempo, maximumTempo, tempo);

        if (intervals.size() > historySize)
            intervals.remove (0);

        return tempo;
    }

    void TapCounter::reset (double newTempo)
    {
        intervals.clearQuick();
        tempo = newTempo;
        lastTapMs = now();
    }

    bool TapCounter::isTimedOut() const
    {
        return now() - lastTapMs > timeOutMs;
    }
}
