#pragma once

#include "editor/CtrlTrackRowComp.h"

namespace pvl
{
    /** The row of the plug-in host track (-10). */
    class PHostTrackRowComp : public CtrlTrackRowComp
    {
    public:
        explicit PHostTrackRowComp (SongDoc& document);
        ~PHostTrackRowComp() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PHostTrackRowComp)
    };
}
