#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Playback rate": "Choose a playback rate". */
    class PlayTempoAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x33009;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (PlayTempoAction::actionId) {}

            int newRate = 100;
            int oldRate = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit PlayTempoAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayTempoAction)
    };
}
