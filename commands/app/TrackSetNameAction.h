#pragma once

#include "commands/app/TrackBaseAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "change.track.name": "change.track.name". */
    class TrackSetNameAction : public TrackBaseAction
    {
    public:
        static constexpr int actionId = 0x3d00e;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (TrackSetNameAction::actionId) {}

            int trackNumber = -1;
            juce::String oldName;
            juce::String newName;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TrackSetNameAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackSetNameAction)
    };
}
