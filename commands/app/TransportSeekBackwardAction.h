#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** "Prev measure": "Prev measure". */
    class TransportSeekBackwardAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x33002;
        static constexpr juce::uint32 actionFlags = 0x1f00f;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (TransportSeekBackwardAction::actionId) {}

            std::shared_ptr<UndoableEdit> undoRecord;
            std::shared_ptr<UndoableEdit> secondUndoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit TransportSeekBackwardAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportSeekBackwardAction)
    };
}
