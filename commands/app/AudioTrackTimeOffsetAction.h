#pragma once

#include "commands/app/AudioTrackBaseAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "action.track.set_audio_time_offset": "action.track.set_audio_time_offset". */
    class AudioTrackTimeOffsetAction : public AudioTrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d017;
        static constexpr juce::uint32 actionFlags = 0x1f057;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (AudioTrackTimeOffsetAction::actionId) {}

            int backingTrackIndex = 0;
            double newOffset = 0.0;
            double oldOffset = 0.0;
            bool applied = false;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit AudioTrackTimeOffsetAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackTimeOffsetAction)
    };
}
