#pragma once

#include "commands/app/ViewSetViewType.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Editor mode": "Switch to Editor mode". */
    class ViewSetEditorView : public ViewSetViewType
    {
    public:
        static constexpr int actionId = 0x3201f;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewSetEditorView::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewSetEditorView (SongDoc* document);

        int getViewType() const override                                { return 2; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewSetEditorView)
    };
}
