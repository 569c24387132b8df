#pragma once

#include "commands/app/TrackBaseAction.h"

namespace pvl
{
    /** "change.track.volume": "change.track.volume". */
    class TrackSetVolumeAction : public TrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d00c;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit TrackSetVolumeAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackSetVolumeAction)
    };
}
