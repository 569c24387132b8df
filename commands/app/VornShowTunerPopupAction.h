#pragma once

#include "commands/app/VornActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Show tuner": "Show tuner". */
    class VornShowTunerPopupAction : public VornActionBase
    {
    public:
        static constexpr int actionId = 0x3d02c;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (VornShowTunerPopupAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit VornShowTunerPopupAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornShowTunerPopupAction)
    };
}
