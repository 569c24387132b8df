#pragma once

#include "commands/edit/PickStrokeToggleBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Pickstroke up...": toggles the up pick mark of the caret's beat. */
    class ToggleUpPickAction : public PickStrokeToggleBase
    {
    public:
        static constexpr int actionId = 0x3801f;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = ToggleUpPickAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit ToggleUpPickAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleUpPickAction)
    };
}
