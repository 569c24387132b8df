#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** "Delete Score Track": "Delete the current score track". */
    class ScoreTrackRemoveAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x36001;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (ScoreTrackRemoveAction::actionId) {}

            int trackNumber = -1;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit ScoreTrackRemoveAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTrackRemoveAction)
    };
}
