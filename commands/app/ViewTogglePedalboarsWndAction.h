#pragma once

#include "commands/app/ViewTogglePanelTabAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Plugin Host": "action.view.toggle-plugin-host-wnd". */
    class ViewTogglePedalboarsWndAction : public ViewTogglePanelTabAction
    {
    public:
        static constexpr int actionId = 0x32019;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewTogglePedalboarsWndAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewTogglePedalboarsWndAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewTogglePedalboarsWndAction)
    };
}
