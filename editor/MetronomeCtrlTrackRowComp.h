#pragma once

#include "editor/CtrlTrackRowComp.h"

namespace pvl
{
    /** The row of the metronome track (-3). */
    class MetronomeCtrlTrackRowComp : public CtrlTrackRowComp
    {
    public:
        explicit MetronomeCtrlTrackRowComp (SongDoc& document);
        ~MetronomeCtrlTrackRowComp() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeCtrlTrackRowComp)
    };
}
