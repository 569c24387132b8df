#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Go To": "Goto the selected label". */
    class GotoMarkerAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x35003;
        static constexpr juce::uint32 actionFlags = 0x1f087;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (GotoMarkerAction::actionId) {}

            int measureNumber = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit GotoMarkerAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GotoMarkerAction)
    };
}
