#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** "Semi-tone Up": "Semi-tone Up". */
    class SemitoneUpAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3901a;
        static constexpr juce::uint32 actionFlags = 0x1f1ff;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (SemitoneUpAction::actionId) {}

            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit SemitoneUpAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemitoneUpAction)
    };
}
