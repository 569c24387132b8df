#pragma once

#include "commands/app/TrackBaseAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "hdr.track.toggle.solo": "hdr.track.toggle.solo". */
    class TrackToggleSoloAction : public TrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d008;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (TrackToggleSoloAction::actionId) {}

            int trackNumber = -1;
            bool flag = false;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TrackToggleSoloAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackToggleSoloAction)
    };
}
