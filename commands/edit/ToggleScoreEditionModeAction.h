#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Edit standard notation by mouse": "Edit standard music notation by mouse". */
    class ToggleScoreEditionModeAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3100c;
        static constexpr juce::uint32 actionFlags = 0x2037;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ToggleScoreEditionModeAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ToggleScoreEditionModeAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleScoreEditionModeAction)
    };
}
