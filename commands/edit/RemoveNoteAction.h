#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class Note;
    class UndoableEdit;

    /** "Delete Note": "action.note.remove". */
    class RemoveNoteAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x39002;
        static constexpr juce::uint32 actionFlags = 0x1f177;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (RemoveNoteAction::actionId) {}

            std::shared_ptr<Note> note;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit RemoveNoteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoveNoteAction)
    };
}
