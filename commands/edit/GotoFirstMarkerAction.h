#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "First": "Goto first label". */
    class GotoFirstMarkerAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x35004;
        static constexpr juce::uint32 actionFlags = 0x1f08f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (GotoFirstMarkerAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit GotoFirstMarkerAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GotoFirstMarkerAction)
    };
}
