#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class UndoableEdit;

    /** "Paste": "action.edit.paste". */
    class PasteAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x31002;
        static constexpr juce::uint32 actionFlags = 0x215f;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (PasteAction::actionId) {}

            bool flag = false;
            std::shared_ptr<UndoableEdit> undoRecord;
            std::shared_ptr<UndoableEdit> secondUndoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit PasteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasteAction)
    };
}
