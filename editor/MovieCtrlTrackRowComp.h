#pragma once

#include "editor/CtrlTrackRowComp.h"

namespace pvl
{
    /** The row of the movie track (-9). */
    class MovieCtrlTrackRowComp : public CtrlTrackRowComp
    {
    public:
        explicit MovieCtrlTrackRowComp (SongDoc& document);
        ~MovieCtrlTrackRowComp() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovieCtrlTrackRowComp)
    };
}
