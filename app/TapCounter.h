#pragma once

#include <juce_core/juce_core.h>

namespace cmn
{
    /** Turns a user's taps on a button into a tempo in beats per minute.

        The tempo is the mean of the tempi of the recent intervals between taps; a long pause starts
        a new run of taps, and a tempo is only given once five taps in a row have been made.
    */
    class TapCounter
    {
    public:
        static constexpr double minimumTempo = 30.0;
        static constexpr double maximumTempo = 320.0;

        /** Intervals outside this range are recorded but not averaged (one beat at 320 and at 30). */
        static constexpr double shortestAveragedInterval = 60000.0 / maximumTempo;
        static constexpr double longestAveragedInterval  = 60000.0 / minimumTempo;

        /** A pause longer than this between two taps is not an interval. */
        static constexpr double timeOutMs = 60000.0 / 29.0;

        /** Taps closer together than this are bounces, not intervals. */
        static constexpr double bounceIntervalMs = 50.0;

        /** Intervals needed before the taps give a tempo. */
        static constexpr int minimumIntervals = 4;

        /** Starts with the given tempo, as if the user had tapped just now. */
        TapCounter (double startTempo, int historySize);

        virtual ~TapCounter() = default;

        /** Records a tap now and answers the tempo. */
        double tap();

        /** Forgets the recorded taps, sets the tempo and counts now as a tap. */
        void reset (double tempo);

        /** True when the last tap lies more than the time-out in the past. */
        bool isTimedOut() const;

        /** The tempo as of the last tap. */
        double getTempo() const noexcept            { return tempo; }

    private:
        static double now();

        const int historySize;
        juce::Array<double> intervals;  // oldest first
        double lastTapMs;
        double tempo;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapCounter)
    };
}
