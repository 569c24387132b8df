#pragma once

#include "commands/app/ViewSetViewType.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "3D mode": "Switch to 3D Score Viewer mode". */
    class ViewSetPlayer3DView : public ViewSetViewType
    {
    public:
        static constexpr int actionId = 0x32021;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewSetPlayer3DView::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewSetPlayer3DView (SongDoc* document);

        int getViewType() const override                                { return 4; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewSetPlayer3DView)
    };
}
