#pragma once

#include "commands/edit/DotToggleBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Double Dotting": toggles the double dot of the caret's beat. */
    class ChangeDoubleDottedAction : public DotToggleBase
    {
    public:
        static constexpr int actionId = 0x3800e;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = ChangeDoubleDottedAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDoubleDottedAction (SongDoc* document);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDoubleDottedAction)
    };
}
