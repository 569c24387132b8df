#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Previous": "Goto prev label". */
    class GotoPrevMarkerAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x35005;
        static constexpr juce::uint32 actionFlags = 0x1f08f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (GotoPrevMarkerAction::actionId) {}

            int measureNumber = -1;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit GotoPrevMarkerAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GotoPrevMarkerAction)
    };
}
