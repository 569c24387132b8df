#pragma once

#include "commands/app/ScoreSwitchActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "action.layout.compact-view": "action.layout.compact-view". */
    class CompactViewAction : public ScoreSwitchActionBase
    {
    public:
        static constexpr int actionId = 0x3200c;
        static constexpr juce::uint32 actionFlags = 0x1f047;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (CompactViewAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit CompactViewAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactViewAction)
    };
}
