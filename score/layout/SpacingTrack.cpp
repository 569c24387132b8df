#include "score/layout/SpacingTrack.h"

namespace pvl
{
    SpacingTrack::SpacingTrack (int newMode)
        : SpacingBase (numRows)
    {
        const std::vector<int> withNotation { 0, 1, 2, 3, 4, 5, 6, 11, 10, 7, 8, 9, 12, 13, 15, 14, 16, 17, 18, 19, 20, 22, 21 };
        const std::vector<int> tabOnly      { 0, 1, 2, 3, 4, 5, 6, 11, 14, 10, 16, 17, 18, 19, 20, 12, 7, 8, 9, 13, 15, 22, 21 };

        setOrder (0, withNotation);
        setOrder (1, withNotation);
        setOrder (2, tabOnly);
        setOrder (3, withNotation);
        setMode (newMode);
    }
}
