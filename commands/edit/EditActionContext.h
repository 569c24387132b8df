#pragma once

#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** The context of a score-editing command: its arguments (in the derived class) and the
        undo record its first successful execute leaves behind. A context that holds a record
        has run: executing it again is a redo of that record.
    */
    class EditActionContext : public ActionContextBase
    {
    public:
        explicit EditActionContext (int actionId) : ActionContextBase (actionId) {}
        ~EditActionContext() override;

        /** Empty until the first successful execute. */
        std::shared_ptr<UndoableEdit> undoRecord;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditActionContext)
    };
}
