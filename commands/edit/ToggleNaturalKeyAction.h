#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "action.edit.toggle-natural-key": "action.edit.toggle-natural-key". */
    class ToggleNaturalKeyAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3100d;
        static constexpr juce::uint32 actionFlags = 0x1f057;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ToggleNaturalKeyAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ToggleNaturalKeyAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleNaturalKeyAction)
    };
}
