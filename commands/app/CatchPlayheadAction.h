#pragma once

#include "commands/app/ScoreSwitchActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Catch Playhead": "The visible section of a window follows the playhead during playback". */
    class CatchPlayheadAction : public ScoreSwitchActionBase
    {
    public:
        static constexpr int actionId = 0x32026;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (CatchPlayheadAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit CatchPlayheadAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatchPlayheadAction)
    };
}
