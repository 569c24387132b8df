#pragma once

#include "commands/app/TrackToggleMuteAction.h"

namespace pvl
{
    /** "Metronome": "Activate the metronome sound during playback". */
    class MetrTrackToggleMuteAction : public TrackToggleMuteAction
    {
    public:
        static constexpr int actionId = 0x3d023;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit MetrTrackToggleMuteAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetrTrackToggleMuteAction)
    };
}
