#pragma once

#include "commands/app/ViewTogglePanelTabAction.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    /** "Fretboard": "action.view.toggle-fretboard-wnd". */
    class ViewToggleFretboardWndAction : public ViewTogglePanelTabAction
    {
    public:
        static constexpr int actionId = 0x32015;
        static constexpr juce::uint32 actionFlags = 0x1f007;

        /** The arguments of one run. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ViewToggleFretboardWndAction::actionId) {}
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ViewToggleFretboardWndAction (SongDoc* document);

        /** "Drumkit" while the caret's track plays the drum kit, else "Fretboard". */
        juce::String getName() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewToggleFretboardWndAction)
    };
}
