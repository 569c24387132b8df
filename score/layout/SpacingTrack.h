#pragma once

#include "score/layout/SpacingBase.h"

namespace pvl
{
    /** The 23-row stack of one track block: spacers, lanes, the notation staff (row 8) and the
        tablature staff (row 18) in the order of the shown staves. */
    class SpacingTrack : public SpacingBase
    {
    public:
        /** Row ids with a fixed role. */
        enum Row
        {
            topSpacer = 0, loopLane = 1, markerLane = 2, textLane = 3, staffSpacer = 4,
            endingLane = 5, chordLane = 6, aboveStaff = 7, staff = 8, belowStaff = 9,
            tupletLane = 10, accentLane = 11, dynamicsLane = 12, effectLanes = 13, pickLane = 14,
            tabGap = 15, bendLane = 16, aboveTab = 17, tab = 18, lyricsLane = 19, caretBottom = 20,
            lyricLines = 21, loopLaneBelow = 22
        };

        static constexpr int numRows = 23;

        /** A stack in the mode (1 notation, 2 tablature, 3 both), every row 0 high. */
        explicit SpacingTrack (int mode);
    };
}
