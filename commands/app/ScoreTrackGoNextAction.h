#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Go to next score track": "Go to next track". */
    class ScoreTrackGoNextAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36005;
        static constexpr juce::uint32 actionFlags = 0x1f0cf;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ScoreTrackGoNextAction::actionId) {}

            int trackLeft = -1;
            int trackNumber = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackGoNextAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackGoNextAction)
    };
}
