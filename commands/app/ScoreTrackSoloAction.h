#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Solo score track": "action.track.solo". */
    class ScoreTrackSoloAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3600a;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ScoreTrackSoloAction::actionId) {}

            int trackNumber = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackSoloAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackSoloAction)
    };
}
