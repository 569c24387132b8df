#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Opening repeat": toggles the opening repeat of a measure. */
    class ChangeOpenRepeatAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x37008;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int measureNumberArg, int id = ChangeOpenRepeatAction::actionId) : EditActionContext (id), measureNumber (measureNumberArg) {}
            int measureNumber;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int measureNumberArg) { return std::make_shared<ActionContext> (measureNumberArg); }

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeOpenRepeatAction (SongDoc* document);

        bool isEnabled() const override;
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeOpenRepeatAction)
    };
}
