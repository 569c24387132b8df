#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Move score track down": "Move the current score track down". */
    class ScoreTrackMoveDownAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36007;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ScoreTrackMoveDownAction::actionId) {}

            int trackNumber = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackMoveDownAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackMoveDownAction)
    };
}
