#pragma once

#include "commands/app/AudioTrackBaseAction.h"

namespace pvl
{
    /** "action.track.set_audio_time_offset": "action.track.set_audio_time_offset". */
    class AudioTrackTimeOffsetAction : public AudioTrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d017;
        static constexpr juce::uint32 actionFlags = 0x1f057;

        /** The command of the document's manager (null in the application's own). */
        explicit AudioTrackTimeOffsetAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackTimeOffsetAction)
    };
}
