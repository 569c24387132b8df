#pragma once

#include "score/model/Duration.h"

namespace pvl
{
    /** The running state while the beats of one measure are read: beats are not stored with
        their start ticks, they are placed one after another, and a beat without a duration
        repeats the previous beat's. */
    struct BeatReadState
    {
        /** The start tick of the next beat. */
        juce::int64 position = 0;

        /** The bar's start tick: no beat starts before it. */
        juce::int64 lowerBound = 0;

        /** The duration of the beat read last (a quarter before the first). */
        Duration runningDuration;
    };
}
