#pragma once

#include "commands/app/ViewTogglePanelTabAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Beat": "action.view.toggle-beat-wnd". */
    class ViewToggleBeatWndAction : public ViewTogglePanelTabAction
    {
    public:
        static constexpr int actionId = 0x32012;
        static constexpr juce::uint32 actionFlags = 0x2007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewToggleBeatWndAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewToggleBeatWndAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewToggleBeatWndAction)
    };
}
