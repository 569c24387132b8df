#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Start Audio Recording": "Start audio recording". */
    class RecorderStartAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3b200;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (RecorderStartAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit RecorderStartAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

        /** Only while the document's recorder is idle. */
        bool isEnabled() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecorderStartAction)
    };
}
