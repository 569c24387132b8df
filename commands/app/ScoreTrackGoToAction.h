#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "action.track.goto": "action.track.goto". */
    class ScoreTrackGoToAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36010;
        static constexpr juce::uint32 actionFlags = 0x1f0c7;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ScoreTrackGoToAction::actionId) {}

            int trackLeft = -1;
            int trackNumber = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackGoToAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackGoToAction)
    };
}
