#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Check for Updates...": "Check for updates". */
    class HelpCheckUpdatesAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3d003;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (HelpCheckUpdatesAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit HelpCheckUpdatesAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpCheckUpdatesAction)
    };
}
