#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** "Last measure": "Last measure". */
    class TransportSeekLastAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x33005;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (TransportSeekLastAction::actionId) {}

            std::shared_ptr<UndoableEdit> undoRecord;
            std::shared_ptr<UndoableEdit> secondUndoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TransportSeekLastAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportSeekLastAction)
    };
}
