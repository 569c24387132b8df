#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace pvl
{
    /** Where beats and bars fall in a backing track, as the beat analysis found them, in
        seconds of the audio. The song manager fits measures to it. */
    struct AudioDataTimePositions
    {
        /** One detected beat: its place in its bar (from 0) and its time. */
        struct BeatPosition
        {
            int indexInBar = 0;
            double time = 0.0;
        };

        /** One detected bar: the index of its first beat, its beat count, start and length. */
        struct BarPosition
        {
            int firstBeat = 0;
            int beatCount = 0;
            double start = 0.0;
            double duration = 0.0;
        };

        std::vector<BeatPosition> beats;
        std::vector<BarPosition> bars;
        double startTime = 0.0;     ///< where the analysis starts ("nst")
        int beatUnit = 4;           ///< the note value of a beat ("num")

        /** The mean over the bars of beats x 60 / duration (bars without length left out); 0 without bars. */
        float getAverageTempo() const noexcept;

        /** Beats per bar over the whole analysis; 0 without bars. */
        float getAverageBeatsPerBar() const noexcept;

        bool isEmpty() const noexcept       { return beats.empty() && bars.empty(); }
    };
}
