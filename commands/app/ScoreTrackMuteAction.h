#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Mute score track": "action.track.mute". */
    class ScoreTrackMuteAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36009;
        static constexpr juce::uint32 actionFlags = 0x1f043;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ScoreTrackMuteAction::actionId) {}

            int trackNumber = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackMuteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackMuteAction)
    };
}
