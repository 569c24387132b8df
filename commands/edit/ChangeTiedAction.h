#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Tied Note": toggles the tie of the caret's note. */
    class ChangeTiedAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x3800f;
        static constexpr juce::uint32 actionFlags = 0x1f1ff;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = ChangeTiedAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeTiedAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeTiedAction)
    };
}
