#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class Note;
    class UndoableEdit;
    /** "Delete Note": removes a note (the caret's when none is given). */
    class RemoveNoteAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x39002;
        static constexpr juce::uint32 actionFlags = 0x1f177;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (std::shared_ptr<Note> noteArg, int id = RemoveNoteAction::actionId) : EditActionContext (id), note (noteArg) {}
            std::shared_ptr<Note> note;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (std::shared_ptr<Note> noteArg) { return std::make_shared<ActionContext> (noteArg); }

        /** The command of the document's manager (null in the application's own). */
        explicit RemoveNoteAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoveNoteAction)
    };
}
