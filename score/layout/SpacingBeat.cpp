#include "score/layout/SpacingBeat.h"

namespace pvl
{
    SpacingBeat::SpacingBeat()
        : SpacingBase (numLanes)
    {
        for (int lane = 0; lane < numLanes; ++lane)
            setPosition (0, lane, 0);

        initLaneOrder();
    }

    void SpacingBeat::initLaneOrder()
    {
        static constexpr int lanePositions[numLanes] = { 0, 1, 2, 3, 8, 9, 4, 5, 6, 7 };

        for (int mode = 1; mode <= 3; ++mode)
            for (int lane = 0; lane < numLanes; ++lane)
                setPosition (mode, lane, lanePositions[lane]);
    }
}
