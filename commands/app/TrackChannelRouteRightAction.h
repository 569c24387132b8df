#pragma once

#include "commands/app/TrackInputModeAction.h"

namespace pvl
{
    /** "Play mono right channel": "Play mono right channel". */
    class TrackChannelRouteRightAction : public TrackInputModeAction
    {
    public:
        static constexpr int actionId = 0x3d016;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit TrackChannelRouteRightAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackChannelRouteRightAction)
    };
}
