#pragma once

#include "commands/framework/EventBase.h"

#include <memory>

namespace pvl
{
    class ActionContextBase;

    /** The events of a command's run: which command, with which context, and whether the run is
        an undo or a redo. The command manager sends the pre-execution event (type 5) before a
        command runs and the post-execution event (type 7) after it ran, and posts an execution
        event (type 6) to have a command run on the message thread.
    */
    class ActionEvent : public EventBase
    {
    public:
        int getActionId() const noexcept                                        { return actionId; }
        const std::shared_ptr<ActionContextBase>& getContext() const noexcept   { return context; }
        bool isUndo() const noexcept                                            { return undo; }
        bool isRedo() const noexcept                                            { return redo; }

    protected:
        ActionEvent (int eventType, int id, std::shared_ptr<ActionContextBase> actionContext,
                     bool isUndoRun, bool isRedoRun)
            : EventBase (eventType), actionId (id), context (std::move (actionContext)),
              undo (isUndoRun), redo (isRedoRun) {}

    private:
        const int actionId;
        const std::shared_ptr<ActionContextBase> context;
        const bool undo, redo;
    };

    /** Sent at once before a command runs (type 5). */
    class ActionPreExecutionEvent : public ActionEvent
    {
    public:
        ActionPreExecutionEvent (int id, std::shared_ptr<ActionContextBase> context, bool isUndoRun, bool isRedoRun)
            : ActionEvent (preExecutionType, id, std::move (context), isUndoRun, isRedoRun) {}
    };

    /** Posted to have a command run with a context on the message thread (type 6). */
    class ActionExecutionEvent : public ActionEvent
    {
    public:
        ActionExecutionEvent (int id, std::shared_ptr<ActionContextBase> context)
            : ActionEvent (executionType, id, std::move (context), false, false) {}
    };

    /** Sent at once after a command ran successfully, or after the undo history was cleared
        (type 7). */
    class ActionPostExecutionEvent : public ActionEvent
    {
    public:
        ActionPostExecutionEvent (int id, std::shared_ptr<ActionContextBase> context, bool isUndoRun, bool isRedoRun)
            : ActionEvent (postExecutionType, id, std::move (context), isUndoRun, isRedoRun) {}
    };

    /** Posted to have the last done entry of the history undone (type 8). */
    class ActionUndoEvent : public EventBase
    {
    public:
        ActionUndoEvent() : EventBase (undoType) {}
    };

    /** Posted to have the next undone entry of the history redone (type 9). */
    class ActionRedoEvent : public EventBase
    {
    public:
        ActionRedoEvent() : EventBase (redoType) {}
    };
}
