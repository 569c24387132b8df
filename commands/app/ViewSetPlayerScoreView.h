#pragma once

#include "commands/app/ViewSetViewType.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Viewer mode": "Switch to Viewer mode". */
    class ViewSetPlayerScoreView : public ViewSetViewType
    {
    public:
        static constexpr int actionId = 0x32022;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewSetPlayerScoreView::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewSetPlayerScoreView (SongDoc* document);

        int getViewType() const override                                { return 5; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewSetPlayerScoreView)
    };
}
