#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "action.track.collapse": "action.track.collapse". */
    class ScoreTrackCollapseAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36011;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ScoreTrackCollapseAction::actionId) {}

            int trackNumber = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackCollapseAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackCollapseAction)
    };
}
