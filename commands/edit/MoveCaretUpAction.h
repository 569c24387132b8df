#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    /** "Move Up": moves the caret to the previous string. */
    class MoveCaretUpAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x34001;
        static constexpr juce::uint32 actionFlags = 0x209f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = MoveCaretUpAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit MoveCaretUpAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoveCaretUpAction)
    };
}
