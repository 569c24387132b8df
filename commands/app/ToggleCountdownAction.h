#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Countdown": "Activate one-bar countdown before playback". */
    class ToggleCountdownAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x33007;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ToggleCountdownAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ToggleCountdownAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleCountdownAction)
    };
}
