#pragma once

#include "commands/app/TrackBaseAction.h"

namespace pvl
{
    /** "hdr.track.expand": "hdr.track.expand". */
    class TrackToggleCollapseAction : public TrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d006;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit TrackToggleCollapseAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackToggleCollapseAction)
    };
}
