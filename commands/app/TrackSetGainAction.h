#pragma once

#include "commands/app/TrackBaseAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "change.track.gain": "change.track.gain". */
    class TrackSetGainAction : public TrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d00a;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (TrackSetGainAction::actionId) {}

            int trackNumber = -1;
            float newValue = 0.0f;
            float oldValue = 0.0f;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TrackSetGainAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackSetGainAction)
    };
}
