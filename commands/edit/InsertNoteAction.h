#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"

namespace pvl
{
    class Measure;
    class UndoableEdit;

    /** "action.note.insert": "action.note.insert". */
    class InsertNoteAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x39001;
        static constexpr juce::uint32 actionFlags = 0x1f1f7;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (InsertNoteAction::actionId) {}

            std::shared_ptr<Measure> measure;
            int firstValue = 0;
            juce::int64 secondValue = 0;
            juce::int64 thirdValue = 0;
            int fourthValue = 0;
            bool flag = true;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit InsertNoteAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InsertNoteAction)
    };
}
