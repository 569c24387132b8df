#pragma once

#include "commands/app/TrackToggleVisibleAction.h"

namespace pvl
{
    /** "Show play-along track": "Show/hide play-along track". */
    class VornTrackVisiblyAction : public TrackToggleVisibleAction
    {
    public:
        static constexpr int actionId = 0x3d018;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit VornTrackVisiblyAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornTrackVisiblyAction)
    };
}
