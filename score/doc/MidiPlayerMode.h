#pragma once

#include <utility>

namespace pvl
{
    /** How the MIDI player plays its passes: the loop range, the loop type (fixed rate or speed
        trainer) and the speed percentages. Copied by value between the transport, the
        document's settings and the player; a document installs the default record whenever it
        installs a song. Two modes are equal when all their fields are. */
    struct MidiPlayerMode
    {
        virtual ~MidiPlayerMode() = default;

        /** Speed percents the player accepts; stored values below the least take their defaults. */
        static constexpr int minPercent = 1;

        int loopType = 1;               ///< 1 loop at a fixed rate, 2 speed trainer; other values leave the rate alone
        bool loopOn = false;            ///< passes repeat over the loop range
        int loopFrom = 0;               ///< first measure number of the loop; 0 the first measure
        int loopTo = 0;                 ///< last measure number of the loop; 0 the last measure
        int tempoPercent = 100;         ///< the fixed rate, in percent of the written tempo
        int tempoPercentFrom = 50;      ///< speed trainer: rate of the first pass
        int tempoPercentTo = 100;       ///< speed trainer: highest rate
        int tempoPercentInc = 10;       ///< speed trainer: rate added on every further pass
        int currentPercent = 100;       ///< rate of the running pass
        bool loopCountDown = false;     ///< count in before every loop pass, not only the first

        /** Stored percents below 1 (and a step below 0) take their defaults, so that the running
            rate can never reach 0. */
        void sanitisePercents() noexcept
        {
            const MidiPlayerMode defaults;

            for (auto [field, fallback] : { std::pair { &tempoPercent, defaults.tempoPercent },
                                            std::pair { &tempoPercentFrom, defaults.tempoPercentFrom },
                                            std::pair { &tempoPercentTo, defaults.tempoPercentTo },
                                            std::pair { &currentPercent, defaults.currentPercent } })
                if (*field < minPercent)
                    *field = fallback;

            if (tempoPercentInc < 0)
                tempoPercentInc = defaults.tempoPercentInc;
        }

        bool operator== (const MidiPlayerMode& other) const noexcept
        {
            return loopType == other.loopType && loopOn == other.loopOn && loopFrom == other.loopFrom
                && loopTo == other.loopTo && tempoPercent == other.tempoPercent
                && tempoPercentFrom == other.tempoPercentFrom && tempoPercentTo == other.tempoPercentTo
                && tempoPercentInc == other.tempoPercentInc && currentPercent == other.currentPercent
                && loopCountDown == other.loopCountDown;
        }
    };
}
