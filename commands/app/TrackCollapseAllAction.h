#pragma once

#include "commands/app/TrackCollapseExpandAllAction.h"

namespace pvl
{
    /** "Collapse all tracks": "track.collapse.all". */
    class TrackCollapseAllAction : public TrackCollapseExpandAllAction
    {
    public:
        static constexpr int actionId = 0x3d027;
        static constexpr juce::uint32 actionFlags = 0x1f04b;

        /** The command of the document's manager (null in the application's own). */
        explicit TrackCollapseAllAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackCollapseAllAction)
    };
}
