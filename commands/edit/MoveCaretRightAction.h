#pragma once

#include "commands/edit/EditActionBase.h"

namespace pvl
{
    class UndoableEdit;
    /** "Next beat": moves the caret to the next beat, appending a measure at the end of the song, or the playback a measure on. */
    class MoveCaretRightAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x34003;
        static constexpr juce::uint32 actionFlags = 0x1f0cf;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int id = MoveCaretRightAction::actionId) : EditActionContext (id) {}
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext() { return std::make_shared<ActionContext> (); }

        /** The command of the document's manager (null in the application's own). */
        explicit MoveCaretRightAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoveCaretRightAction)
    };
}
