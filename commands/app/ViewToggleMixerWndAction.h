#pragma once

#include "commands/app/ViewTogglePanelTabAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Mixer": "action.view.toggle-mixer-wnd". */
    class ViewToggleMixerWndAction : public ViewTogglePanelTabAction
    {
    public:
        static constexpr int actionId = 0x3201b;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewToggleMixerWndAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewToggleMixerWndAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewToggleMixerWndAction)
    };
}
