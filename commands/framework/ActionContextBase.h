#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongDoc;
    class ActionCaretState;

    /** The arguments of one run of a command, with its undo data and, for commands that keep the
        caret, a snapshot of the caret taken before the run.

        A run operation creates the context and posts it; the command manager passes it to the
        command's execute and keeps it in the undo history, so that the same context is undone
        and redone. Each command's context class derives from this one.
    */
    class ActionContextBase
    {
    public:
        /** A context for the command with the id. */
        explicit ActionContextBase (int actionId);
        virtual ~ActionContextBase();

        /** Replaces the snapshot with one of the document's caret now. */
        virtual void captureCaret (SongDoc& document);

        /** Puts the document's caret back to the snapshot; nothing without one. */
        virtual void restoreCaret (SongDoc& document);

        /** The id of the command the context is for. */
        int getActionId() const noexcept                                        { return actionId; }

        /** The caret snapshot; empty until captured. */
        const std::shared_ptr<ActionCaretState>& getCaretState() const noexcept { return caretState; }

    private:
        const int actionId;
        std::shared_ptr<ActionCaretState> caretState;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionContextBase)
    };
}
