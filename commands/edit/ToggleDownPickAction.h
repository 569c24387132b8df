#pragma once

#include "commands/edit/PickStrokeToggleBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Pickstroke down...": toggles the down pick mark of the caret's beat. */
    class ToggleDownPickAction : public PickStrokeToggleBase
    {
    public:
        static constexpr int actionId = 0x3801e;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = ToggleDownPickAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit ToggleDownPickAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleDownPickAction)
    };
}
