#pragma once

#include "commands/app/ScoreSwitchActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Tablature": "Displays the tablature". */
    class ShowTablatureAction : public ScoreSwitchActionBase
    {
    public:
        static constexpr int actionId = 0x3200b;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ShowTablatureAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ShowTablatureAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShowTablatureAction)
    };
}
