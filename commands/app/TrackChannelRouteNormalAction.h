#pragma once

#include "commands/app/TrackInputModeAction.h"

namespace pvl
{
    /** "Play stereo audio": "Play stereo audio". */
    class TrackChannelRouteNormalAction : public TrackInputModeAction
    {
    public:
        static constexpr int actionId = 0x3d014;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit TrackChannelRouteNormalAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackChannelRouteNormalAction)
    };
}
