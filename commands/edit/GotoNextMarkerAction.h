#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Next": "Goto next label". */
    class GotoNextMarkerAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x35006;
        static constexpr juce::uint32 actionFlags = 0x1f08f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (GotoNextMarkerAction::actionId) {}

            int measureNumber = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit GotoNextMarkerAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GotoNextMarkerAction)
    };
}
