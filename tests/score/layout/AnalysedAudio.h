#pragma once

#include "score/model/AudioTrackData.h"

namespace pvl::test
{
    /** Backing audio of a given length whose beat analysis a test writes directly: the analysis
        engine's part of the audio, as far as fitting measures to it needs. */
    struct AnalysedAudio : public AudioTrackData
    {
        /** Bars of equal length and beat count from the first one's start on, a beat at each
            bar start, with the analysis starting at 0. */
        AnalysedAudio (double seconds, double firstBar, double barSeconds, int bars, int beatsPerBar = 4)
            : length (seconds)
        {
            AudioDataTimePositions positions;

            for (int i = 0; i < bars; ++i)
            {
                const auto start = firstBar + i * barSeconds;
                positions.bars.push_back ({ (int) positions.beats.size(), beatsPerBar, start, barSeconds });

                for (int b = 0; b < beatsPerBar; ++b)
                    positions.beats.push_back ({ b, start + b * barSeconds / beatsPerBar });
            }

            setTimePositions (positions);
        }

        double getLengthInSeconds() const override  { return length; }
        void flushBuffers() override                { ++flushes; }

        double length = 0.0;
        int flushes = 0;
    };
}
