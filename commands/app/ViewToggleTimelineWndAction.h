#pragma once

#include "commands/app/ViewTogglePanelTabAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Timeline": "action.view.toggle-timeline-wnd". */
    class ViewToggleTimelineWndAction : public ViewTogglePanelTabAction
    {
    public:
        static constexpr int actionId = 0x32018;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewToggleTimelineWndAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewToggleTimelineWndAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewToggleTimelineWndAction)
    };
}
