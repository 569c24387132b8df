#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Cut": puts the target measures on the clipboard and removes or empties them. */
    class CutAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x31001;
        static constexpr juce::uint32 actionFlags = 0x215f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (bool multitrackArg, int id = CutAction::actionId) : EditActionContext (id), multitrack (multitrackArg) {}
            bool multitrack;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (bool multitrackArg) { return std::make_shared<ActionContext> (multitrackArg); }

        /** The command of the document's manager (null in the application's own). */
        explicit CutAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CutAction)
    };
}
