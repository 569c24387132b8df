#pragma once

#include "commands/app/TrackToggleVisibleAction.h"

namespace pvl
{
    /** "Show backing track": "Show/hide backing track". */
    class AudioTrackVisiblyAction : public TrackToggleVisibleAction
    {
    public:
        static constexpr int actionId = 0x3d010;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The command of the document's manager (null in the application's own). */
        explicit AudioTrackVisiblyAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackVisiblyAction)
    };
}
