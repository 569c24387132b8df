#pragma once

#include "commands/app/ViewTogglePanelTabAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Score": "action.view.toggle-score-wnd". */
    class ViewToggleTablatureWindowAction : public ViewTogglePanelTabAction
    {
    public:
        static constexpr int actionId = 0x3201c;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewToggleTablatureWindowAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewToggleTablatureWindowAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewToggleTablatureWindowAction)
    };
}
