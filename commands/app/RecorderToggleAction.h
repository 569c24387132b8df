#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Start/Stop Recording": "Start/stop recording". */
    class RecorderToggleAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3b202;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (RecorderToggleAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit RecorderToggleAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecorderToggleAction)
    };
}
