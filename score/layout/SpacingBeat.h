#pragma once

#include "score/layout/SpacingBase.h"

namespace pvl
{
    /** The ten annotation lanes of one beat: text, "T", "S", "P", vibrato, trill, fade in,
        fade out, "P.M" and "L.R", top to bottom. Mode 0 maps every lane to position 0. */
    class SpacingBeat : public SpacingBase
    {
    public:
        static constexpr int numLanes = 10;

        SpacingBeat();

        /** Gives modes 1 to 3 the lane order (lane 4 at position 8, lane 5 at 9, lanes 6 to 9 at 4 to 7). */
        void initLaneOrder();
    };
}
